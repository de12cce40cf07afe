// Turns one H.264 key frame into a picture: WebCodecs where the browser has it (secure
// pages: https or this machine), else the browser's own video element on a one-frame MP4.
// WebCodecs frames are handed on as their planes; the video element gives a bitmap.
import { codecString } from './flv.js';
import { pictureSize, singleFrameMp4 } from './mp4.js';
import { BitmapPicture, PlanePicture, layoutBytes, planeBuffer, planeLayout } from './picture.js';

export class DecodeError extends Error {}

const FRAME_READ_ATTEMPTS = 8;

export class FrameDecoder {
    constructor(avcC, maxWidth) {
        this.avcC = avcC;
        this.maxWidth = maxWidth;
        this.size = pictureSize(avcC);
        this.method = null;
        // Which way decodes is found out at once, while the first scene's bytes still arrive.
        this.queue = this.webCodecsUsable().then((usable) => {
            this.method = usable ? 'webcodecs' : 'video-element';
        });
    }

    // Decodes frames one after another; resolves with a PlanePicture or a BitmapPicture.
    decode(frame) {
        const run = this.queue.then(() => this.decodeNow(frame));
        this.queue = run.catch(() => {});
        return run;
    }

    async decodeNow(frame) {
        if (this.method === 'webcodecs') {
            try {
                const picture = await this.decodeWithWebCodecs(frame);
                this.webCodecsWorked = true;
                return picture;
            } catch (error) {
                // Once WebCodecs has decoded a scene, a failure is this scene's fault.
                if (this.webCodecsWorked) throw error instanceof DecodeError ? error : new DecodeError(`the scene could not be decoded: ${error.message}`);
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
            return (await this.planes(output)) || (await this.bitmap(output, output.displayWidth, output.displayHeight));
        } finally {
            output.close();
        }
    }

    // The frame's planes, or null where a bitmap must do: a format the renderer cannot
    // draw, pixels that are not square, or a picture wider than the renderer takes.
    async planes(videoFrame) {
        const { width, height } = videoFrame.visibleRect || {};
        if (!width || width !== videoFrame.displayWidth || height !== videoFrame.displayHeight || width > this.maxWidth) return null;
        const layout = planeLayout(videoFrame.format, width, height);
        if (!layout) return null;
        const bytes = planeBuffer(layoutBytes(layout));
        await videoFrame.copyTo(bytes, { layout: layout.map(({ offset, stride }) => ({ offset, stride })) });
        return new PlanePicture({ width, height, format: videoFrame.format, layout, bytes, colorSpace: videoFrame.colorSpace });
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
            // A busy browser may say the data is there a moment before the frame can be read.
            for (let attempt = 1; ; attempt++) {
                try {
                    return await this.bitmap(video, video.videoWidth, video.videoHeight);
                } catch (error) {
                    if (error.name !== 'InvalidStateError' || attempt === FRAME_READ_ATTEMPTS) throw error;
                    await new Promise((resolve) => setTimeout(resolve, 50 * attempt));
                }
            }
        } finally {
            video.removeAttribute('src');
            video.load();
            URL.revokeObjectURL(url);
        }
    }

    async bitmap(source, width, height) {
        if (!width || !height) throw new DecodeError('the scene could not be decoded: the picture is empty');
        const fit = width > this.maxWidth
            ? { resizeWidth: this.maxWidth, resizeHeight: Math.round(height * this.maxWidth / width), resizeQuality: 'high' }
            : undefined;
        return new BitmapPicture(await createImageBitmap(source, fit));
    }
}
