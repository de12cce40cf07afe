// Turns one H.264 key frame into a picture: WebCodecs where the browser has it (secure
// pages: https or this machine), else the browser's own video element on a one-frame MP4.
import { codecString } from './flv.js';
import { pictureSize, singleFrameMp4 } from './mp4.js';

export class DecodeError extends Error {}

export class FrameDecoder {
    constructor(avcC, maxWidth) {
        this.avcC = avcC;
        this.maxWidth = maxWidth;
        this.size = pictureSize(avcC);
        this.queue = Promise.resolve();
        this.method = null;
    }

    // Decodes frames one after another; resolves with an ImageBitmap.
    decode(frame) {
        const run = this.queue.then(() => this.decodeNow(frame));
        this.queue = run.catch(() => {});
        return run;
    }

    async decodeNow(frame) {
        if (this.method === null) this.method = (await this.webCodecsUsable()) ? 'webcodecs' : 'video-element';
        if (this.method === 'webcodecs') {
            try {
                return await this.decodeWithWebCodecs(frame);
            } catch (error) {
                console.warn('WebCodecs could not decode the scene, using the video element', error);
                this.method = 'video-element';
            }
        }
        return this.decodeWithVideoElement(frame);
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

    async decodeWithWebCodecs(frame) {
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
            return await createImageBitmap(output, this.resizeOptions(output.displayWidth, output.displayHeight));
        } finally {
            output.close();
        }
    }

    async decodeWithVideoElement(frame) {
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
            return await createImageBitmap(video, this.resizeOptions(video.videoWidth, video.videoHeight));
        } finally {
            video.removeAttribute('src');
            video.load();
            URL.revokeObjectURL(url);
        }
    }

    resizeOptions(width, height) {
        if (width <= this.maxWidth) return undefined;
        return { resizeWidth: this.maxWidth, resizeHeight: Math.round(height * this.maxWidth / width), resizeQuality: 'high' };
    }
}
