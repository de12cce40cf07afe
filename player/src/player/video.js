// One walk video: its scenes are read (whole file, or one scene at a time by byte range) and
// decoded on demand; a scene of a file read whole is decoded as soon as its bytes are in. A video that holds fewer scenes than its walk line names is damaged:
// the missing scenes are reported, never replaced by another scene's picture. So is a scene
// whose bytes are not where the walk line's time stamps (the size of every frame) put them.
import { FrameDecoder } from './decoder.js';
import { FlvError, frameRanges, parseFlv } from './flv.js';
import { readBytes } from './files.js';

const HEAD_BYTES = 16384;
// The file header and the size field after it: what an FLV reader needs before any tag.
const FLV_START_BYTES = 13;

export class VideoError extends Error {}

export class WalkVideo {
    // `byRange` fetches every scene alone with the time stamp list (web tours); otherwise the
    // whole file is read once. `onStatus({ stage, received, total })` follows reading and decoding.
    constructor(url, timeStamps, frameCount, { byRange, maxWidth, onStatus }) {
        this.url = url;
        this.name = decodeURI(url);
        this.timeStamps = timeStamps;
        this.frameCount = frameCount;
        this.byRange = byRange && timeStamps.length >= frameCount;
        this.maxWidth = maxWidth;
        this.onStatus = onStatus || (() => {});
        this.ready = null;
    }

    // The decoded picture of scene n (a PlanePicture or a BitmapPicture).
    async scene(n) {
        if (!(n >= 0 && n < this.frameCount)) throw new VideoError(`${this.name} has no scene ${n + 1}.`);
        await this.open();
        const data = await this.frameData(n);
        this.onStatus({ stage: 'decode' });
        const start = performance.now();
        const picture = await this.decoder.decode(data);
        performance.measure('vct decode', { start });
        return picture;
    }

    open() {
        if (!this.ready) {
            this.ready = this.openNow();
            this.ready.catch(() => this.reopen());
        }
        return this.ready;
    }

    // A failed read is tried again when a scene is next asked for.
    reopen() {
        this.ready = null;
        this.whole = null;
    }

    async openNow() {
        if (this.byRange) {
            const head = await readBytes(this.url, { start: 0, end: HEAD_BYTES });
            if (!head.partial) {
                this.takeWholeFile(head.bytes);
                return;
            }
            const parsed = this.parse(head.bytes);
            if (parsed.avcC) {
                const firstFrame = parsed.frames.length ? parsed.frames[0].offset : parsed.end;
                this.ranges = frameRanges(this.timeStamps, firstFrame);
                this.useDecoder(parsed.avcC);
                return;
            }
        }
        this.readWholeFile().catch(() => {}); // its failure reaches the scenes that wait for it
    }

    // Reads the whole file; scenes already in can be decoded while the rest still arrives.
    readWholeFile() {
        if (this.whole) return this.whole;
        const start = performance.now();
        const arrived = { frames: [], end: 0, wake: null };
        arrived.coming = new Promise((resolve) => {
            arrived.wake = resolve;
        });
        this.arrived = arrived;
        this.whole = readBytes(this.url, undefined, (received, total, bytes) => {
            this.onStatus({ stage: 'read', received, total });
            if (bytes && bytes.length >= FLV_START_BYTES) this.takeArrived(arrived, bytes);
        }).then(({ bytes }) => {
            performance.measure('vct read', { start });
            this.takeWholeFile(bytes);
        });
        this.whole.catch(() => this.reopen());
        return this.whole;
    }

    // The tags that arrived since the last look; waiting scenes look again. Scenes before a
    // damaged tag stay usable.
    takeArrived(arrived, bytes) {
        let part;
        let damage = null;
        try {
            part = parseFlv(bytes.subarray(arrived.end), arrived.end);
        } catch (error) {
            if (!(error instanceof FlvError)) throw error;
            part = error.found || { avcC: null, frames: [], end: arrived.end };
            damage = error;
        }
        if (part.avcC) this.useDecoder(part.avcC);
        arrived.frames.push(...part.frames);
        arrived.end = part.end;
        const wake = arrived.wake;
        arrived.coming = new Promise((resolve) => {
            arrived.wake = resolve;
        });
        wake();
        if (damage) throw this.damaged(damage);
    }

    parse(bytes, base) {
        try {
            return parseFlv(bytes, base);
        } catch (error) {
            throw error instanceof FlvError ? this.damaged(error) : error;
        }
    }

    damaged(error) {
        return new VideoError(`The walk video ${this.name} is damaged (${error.message}).`);
    }

    takeWholeFile(bytes) {
        const parsed = this.parse(bytes);
        if (!parsed.avcC || parsed.frames.length === 0) throw new VideoError(`The walk video ${this.name} holds no scenes.`);
        this.frames = parsed.frames;
        this.ranges = null;
        this.useDecoder(parsed.avcC);
    }

    useDecoder(avcC) {
        if (!this.decoder) this.decoder = new FrameDecoder(avcC, this.maxWidth);
    }

    async frameData(index) {
        if (!this.frames && this.ranges) {
            const range = this.ranges[index];
            const part = await readBytes(this.url, range);
            const parsed = part.partial && range.end > range.start ? parsePart(part.bytes, range.start) : null;
            if (parsed && parsed.frames.length === 1 && parsed.frames[0].end === range.end) return parsed.frames[0].data;
            // The stamps did not cut one scene out: use the whole file.
            if (part.partial) await this.readWholeFile();
            else this.takeWholeFile(part.bytes);
        }
        while (!this.frames) {
            const whole = this.readWholeFile();
            const arrived = this.arrived;
            if (this.decoder && index < arrived.frames.length) return this.checked(arrived.frames, index);
            await Promise.race([arrived.coming, whole]);
        }
        if (index >= this.frames.length) {
            throw new VideoError(`The walk video ${this.name} is cut short: it holds ${this.frames.length} of its ${this.frameCount} scenes, so scene ${index + 1} cannot be shown.`);
        }
        return this.checked(this.frames, index);
    }

    // Damaged frames, scenes out of order or another video under this name change where the
    // frames lie, and would show a wrong picture without a word.
    checked(frames, index) {
        const frame = frames[index];
        if (index < this.timeStamps.length) {
            const expected = frameRanges(this.timeStamps, frames[0].offset)[index];
            if (frame.offset !== expected.start || frame.end !== expected.end) {
                throw new VideoError(`The walk video ${this.name} does not match the tour configuration: scene ${index + 1} is not the one config.bin describes (the video is damaged, its scenes are out of order, or it is another video).`);
            }
        }
        return frame.data;
    }
}

function parsePart(bytes, start) {
    try {
        return parseFlv(bytes, start);
    } catch {
        return null;
    }
}
