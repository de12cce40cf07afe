// Turns one H.264 key frame into a picture: WebCodecs where the browser has it (secure
// pages: https or this machine), else the browser's own video element on a one-frame MP4.
import { codecString } from './flv.js';
import { pictureSize, singleFrameMp4 } from './mp4.js';

export class DecodeError extends Error {}

// Above this width a smaller picture is made first, so a big scene shows early.
export const PREVIEW_WIDTH = 2048;

export class FrameDecoder {
    constructor(avcC, maxWidth) {
        this.avcC = avcC;
        this.maxWidth = maxWidth;
        this.size = pictureSize(avcC);
        this.queue = Promise.resolve();
        this.method = null;
    }

    // Decodes frames one after another; resolves with an ImageBitmap. `onPreview`, when
    // given, receives a smaller bitmap of a big picture before the full one is made.
    decode(frame, onPreview) {
        const run = this.queue.then(() => this.decodeNow(frame, onPreview));
        this.queue = run.catch(() => {});
        return run;
    }

    async decodeNow(frame, onPreview) {
        if (this.method === null) this.method = (await this.webCodecsUsable()) ? 'webcodecs' : 'video-element';
        if (this.method === 'webcodecs') {
            try {
                const picture = await this.decodeWithWebCodecs(frame, onPreview);
                this.webCodecsWorked = true;
                return picture;
            } catch (error) {
                // Once WebCodecs has decoded a scene, a failure is this scene's fault.
                if (this.webCodecsWorked) throw error instanceof DecodeError ? error : new DecodeError(`the scene could not be decoded: ${error.message}`);
                console.warn('WebCodecs could not decode the scene, using the video element', error);
                this.method = 'video-element';
            }
        }
        return this.decodeWithVideoElement(frame, onPreview);
    }

    async webCodecsUsable() {
        if (typeof VideoDecoder === 'undefined' || typeof EncodedVideoChunk === 'undefined') return false;
        try {
            const support = await VideoDecoder.isConfigSupported(this.config());
            return !!support.supported;
        } catch {
            return false;
        }
    }

    config() {
        return {
            codec: codecString(this.avcC),
            description: this.avcC,
            codedWidth: this.size.width,
            codedHeight: this.size.height,
            optimizeForLatency: true,
        };
    }

    async decodeWithWebCodecs(frame, onPreview) {
        let output = null;
        let failure = null;
        const decoder = new VideoDecoder({
            output: (videoFrame) => {
                if (output) videoFrame.close();
                else output = videoFrame;
            },
            error: (error) => {
                failure = error;
            },
        });
        try {
            decoder.configure(this.config());
            decoder.decode(new EncodedVideoChunk({ type: 'key', timestamp: 0, data: frame }));
            await decoder.flush();
        } finally {
            if (decoder.state !== 'closed') decoder.close();
        }
        if (!output) throw new DecodeError(`the scene could not be decoded${failure ? `: ${failure.message}` : ''}`);
        try {
            return await this.bitmaps(output, output.displayWidth, output.displayHeight, onPreview);
        } finally {
            output.close();
        }
    }

    async decodeWithVideoElement(frame, onPreview) {
        const url = URL.createObjectURL(singleFrameMp4(this.avcC, frame, this.size.width, this.size.height));
        const video = document.createElement('video');
        video.muted = true;
        video.playsInline = true;
        video.preload = 'auto';
        try {
            await new Promise((resolve, reject) => {
                video.addEventListener('loadeddata', resolve, { once: true });
                video.addEventListener('error', () => reject(new DecodeError('this browser cannot decode the walk video (H.264)')), { once: true });
                video.src = url;
            });
            if (video.readyState < 2) {
                await new Promise((resolve) => video.addEventListener('canplay', resolve, { once: true }));
            }
            return await this.bitmaps(video, video.videoWidth, video.videoHeight, onPreview);
        } finally {
            video.removeAttribute('src');
            video.load();
            URL.revokeObjectURL(url);
        }
    }

    async bitmaps(source, width, height, onPreview) {
        if (!width || !height) throw new DecodeError('the scene could not be decoded: the picture is empty');
        if (onPreview && Math.min(width, this.maxWidth) > PREVIEW_WIDTH) {
            // The viewer sees it before the full picture takes the machine for a while.
            await onPreview(await createImageBitmap(source, resizeTo(PREVIEW_WIDTH, width, height, 'low')));
        }
        return createImageBitmap(source, width > this.maxWidth ? resizeTo(this.maxWidth, width, height, 'high') : undefined);
    }
}

function resizeTo(maxWidth, width, height, quality) {
    return { resizeWidth: maxWidth, resizeHeight: Math.round(height * maxWidth / width), resizeQuality: quality };
}
