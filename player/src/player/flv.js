// Reader of the walk videos: FLV files of H.264 key frames, one frame per scene.

// `found`: what was read before the damage (the configuration and frames), for a reader
// that uses the scenes as they arrive.
export class FlvError extends Error {
    constructor(message, found = null) {
        super(message);
        this.found = found;
    }
}

const TAG_HEADER = 11;
const VIDEO_TAG = 9;
const CODEC_AVC = 7;

// Parses a whole FLV file (or its first part) into the decoder configuration and the frames
// found so far; `base` is the file offset of `bytes`.
export function parseFlv(bytes, base = 0) {
    if (base === 0 && !(bytes[0] === 0x46 && bytes[1] === 0x4c && bytes[2] === 0x56)) {
        throw new FlvError('not an FLV video');
    }
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let at = base === 0 ? view.getUint32(5) + 4 : 0;
    const result = { avcC: null, frames: [], end: at };
    while (at + TAG_HEADER <= bytes.length) {
        let tag;
        try {
            tag = readTag(bytes, view, at);
        } catch (error) {
            throw error instanceof FlvError ? new FlvError(error.message, { ...result, end: base + result.end }) : error;
        }
        if (!tag) break;
        if (tag.avcC) result.avcC = tag.avcC;
        if (tag.frame) result.frames.push({ offset: base + at, end: base + tag.next, data: tag.frame });
        at = tag.next;
        result.end = at;
    }
    result.end += base;
    return result;
}

// One complete tag at `at`, or null when the bytes end inside it.
function readTag(bytes, view, at) {
    const type = bytes[at] & 0x1f;
    const size = (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
    const dataStart = at + TAG_HEADER;
    if (dataStart + size > bytes.length) return null;
    const next = dataStart + size + 4;
    const tag = { next };
    if (type === VIDEO_TAG && size > 5 && (bytes[dataStart] & 0x0f) === CODEC_AVC) {
        const packetType = bytes[dataStart + 1];
        const payload = bytes.subarray(dataStart + 5, dataStart + size);
        if (packetType === 0) tag.avcC = payload.slice();
        else if (packetType === 1) tag.frame = payload;
    } else if (type !== VIDEO_TAG && type !== 8 && type !== 18) {
        throw new FlvError('the video is damaged');
    }
    return tag;
}

// The codec text WebCodecs wants, from the decoder configuration record.
export function codecString(avcC) {
    const hex = (v) => v.toString(16).padStart(2, '0');
    return `avc1.${hex(avcC[1])}${hex(avcC[2])}${hex(avcC[3])}`;
}

// Byte ranges of every frame's tag as the time stamp list gives them: the first number counts
// the bytes of the first frame, the others are where each later frame ends.
export function frameRanges(timeStamps, firstFrameOffset) {
    const ranges = [];
    let start = firstFrameOffset;
    timeStamps.forEach((value, n) => {
        const end = n === 0 ? firstFrameOffset + value : value;
        ranges.push({ start, end });
        start = end;
    });
    return ranges;
}
