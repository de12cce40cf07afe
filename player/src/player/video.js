// One walk video: its scenes are read (whole file, or one scene at a time by byte range) and
// decoded on demand.
import { FrameDecoder } from './decoder.js';
import { FlvError, frameRanges, parseFlv } from './flv.js';
import { readBytes } from './files.js';

const HEAD_BYTES = 16384;

export class WalkVideo {
    // `byRange` fetches every scene alone with the time stamp list (web tours); otherwise the
    // whole file is read once.
    constructor(url, timeStamps, frameCount, { byRange, maxWidth }) {
        this.url = url;
        this.timeStamps = timeStamps;
        this.frameCount = frameCount;
        this.byRange = byRange && timeStamps.length >= frameCount;
        this.maxWidth = maxWidth;
        this.ready = null;
    }

    // The decoded picture of scene n (an ImageBitmap).
    async scene(n) {
        const index = Math.max(0, Math.min(this.frameCount - 1, n));
        await this.open();
        const data = await this.frameData(index);
        return this.decoder.decode(data);
    }

    open() {
        if (!this.ready) {
            this.ready = this.openNow();
            this.ready.catch(() => {
                this.ready = null;
            });
        }
        return this.ready;
    }

    async openNow() {
        if (this.byRange) {
            const head = await readBytes(this.url, { start: 0, end: HEAD_BYTES });
            if (head.partial) {
                const parsed = parseFlv(head.bytes);
                if (parsed.avcC) {
                    const firstFrame = parsed.frames.length ? parsed.frames[0].offset : parsed.end;
                    this.ranges = frameRanges(this.timeStamps, firstFrame);
                    this.useDecoder(parsed.avcC);
                    return;
                }
            } else {
                this.takeWholeFile(head.bytes);
                return;
            }
        }
        const whole = await readBytes(this.url);
        this.takeWholeFile(whole.bytes);
    }

    takeWholeFile(bytes) {
        const parsed = parseFlv(bytes);
        if (!parsed.avcC || parsed.frames.length === 0) throw new FlvError(`${this.url} holds no scenes`);
        this.frames = parsed.frames.map((f) => f.data);
        this.ranges = null;
        this.useDecoder(parsed.avcC);
    }

    useDecoder(avcC) {
        this.decoder = new FrameDecoder(avcC, this.maxWidth);
    }

    async frameData(index) {
        if (this.frames) return this.frames[Math.min(index, this.frames.length - 1)];
        const range = this.ranges[index];
        const part = await readBytes(this.url, range);
        const parsed = part.partial ? parseFlvPart(part.bytes, range.start) : null;
        if (parsed && parsed.frames.length === 1) return parsed.frames[0].data;
        // The stamps did not cut one scene out: fall back to the whole file.
        const whole = part.partial ? (await readBytes(this.url)).bytes : part.bytes;
        this.takeWholeFile(whole);
        return this.frames[Math.min(index, this.frames.length - 1)];
    }
}

function parseFlvPart(bytes, start) {
    try {
        return parseFlv(bytes, start);
    } catch {
        return null;
    }
}
