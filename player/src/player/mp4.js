// Wraps one H.264 key frame in a minimal MP4 file, so that a browser without WebCodecs can
// decode it with its video element.

function box(type, ...parts) {
    const size = 8 + parts.reduce((sum, p) => sum + p.length, 0);
    const out = new Uint8Array(size);
    const view = new DataView(out.buffer);
    view.setUint32(0, size);
    for (let i = 0; i < 4; i++) out[4 + i] = type.charCodeAt(i);
    let at = 8;
    for (const p of parts) {
        out.set(p, at);
        at += p.length;
    }
    return out;
}

function u8(...values) {
    return Uint8Array.from(values);
}

function u16(v) {
    return u8((v >> 8) & 0xff, v & 0xff);
}

function u32(v) {
    return u8((v >>> 24) & 0xff, (v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
}

function zeros(n) {
    return new Uint8Array(n);
}

function text(s) {
    return Uint8Array.from(s, (c) => c.charCodeAt(0));
}

const MATRIX = [0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000].map(u32);
const FULL_BOX = (version, flags) => u32((version << 24) | flags);
const TIMESCALE = 1000;
const DURATION = 1000;

export function singleFrameMp4(avcC, frame, width, height) {
    const ftyp = box('ftyp', text('isom'), u32(512), text('isomiso2avc1mp41'));
    const avc1 = box('avc1', zeros(6), u16(1), zeros(16), u16(width), u16(height),
        u32(0x00480000), u32(0x00480000), u32(0), u16(1), zeros(32), u16(0x18), u16(0xffff),
        box('avcC', avcC));
    const stblWith = (offset) => box('stbl',
        box('stsd', FULL_BOX(0, 0), u32(1), avc1),
        box('stts', FULL_BOX(0, 0), u32(1), u32(1), u32(DURATION)),
        box('stsc', FULL_BOX(0, 0), u32(1), u32(1), u32(1), u32(1)),
        box('stsz', FULL_BOX(0, 0), u32(0), u32(1), u32(frame.length)),
        box('stco', FULL_BOX(0, 0), u32(1), u32(offset)));
    const moovWith = (offset) => box('moov',
        box('mvhd', FULL_BOX(0, 0), u32(0), u32(0), u32(TIMESCALE), u32(DURATION), u32(0x00010000),
            u16(0x0100), zeros(10), ...MATRIX, zeros(24), u32(2)),
        box('trak',
            box('tkhd', FULL_BOX(0, 3), u32(0), u32(0), u32(1), u32(0), u32(DURATION), zeros(8),
                u16(0), u16(0), u16(0), u16(0), ...MATRIX, u32(width << 16), u32(height << 16)),
            box('mdia',
                box('mdhd', FULL_BOX(0, 0), u32(0), u32(0), u32(TIMESCALE), u32(DURATION), u16(0x55c4), u16(0)),
                box('hdlr', FULL_BOX(0, 0), u32(0), text('vide'), zeros(12), text('Scene\0')),
                box('minf',
                    box('vmhd', FULL_BOX(0, 1), zeros(8)),
                    box('dinf', box('dref', FULL_BOX(0, 0), u32(1), box('url ', FULL_BOX(0, 1)))),
                    stblWith(offset)))));
    const moovSize = moovWith(0).length;
    const moov = moovWith(ftyp.length + moovSize + 8);
    const mdat = box('mdat', frame);
    return new Blob([ftyp, moov, mdat], { type: 'video/mp4' });
}

// Width and height from the sequence parameter set inside the decoder configuration.
export function pictureSize(avcC) {
    const spsLength = (avcC[6] << 8) | avcC[7];
    const sps = removeEmulationPrevention(avcC.subarray(8, 8 + spsLength));
    const bits = new BitReader(sps, 1);
    const profile = bits.read(8);
    bits.read(16);
    bits.ue();
    let chromaFormat = 1;
    if ([100, 110, 122, 244, 44, 83, 86, 118, 128, 138, 139, 134, 135].includes(profile)) {
        chromaFormat = bits.ue();
        if (chromaFormat === 3) bits.read(1);
        bits.ue();
        bits.ue();
        bits.read(1);
        if (bits.read(1)) {
            for (let i = 0; i < (chromaFormat !== 3 ? 8 : 12); i++) {
                if (bits.read(1)) skipScalingList(bits, i < 6 ? 16 : 64);
            }
        }
    }
    bits.ue();
    const pocType = bits.ue();
    if (pocType === 0) bits.ue();
    else if (pocType === 1) {
        bits.read(1);
        bits.se();
        bits.se();
        const cycle = bits.ue();
        for (let i = 0; i < cycle; i++) bits.se();
    }
    bits.ue();
    bits.read(1);
    const widthInMbs = bits.ue() + 1;
    const heightInMapUnits = bits.ue() + 1;
    const frameMbsOnly = bits.read(1);
    if (!frameMbsOnly) bits.read(1);
    bits.read(1);
    let crop = [0, 0, 0, 0];
    if (bits.read(1)) crop = [bits.ue(), bits.ue(), bits.ue(), bits.ue()];
    const cropUnitX = chromaFormat === 0 || chromaFormat === 3 ? 1 : 2;
    const cropUnitY = (chromaFormat === 1 ? 2 : 1) * (2 - frameMbsOnly);
    return {
        width: widthInMbs * 16 - cropUnitX * (crop[0] + crop[1]),
        height: (2 - frameMbsOnly) * heightInMapUnits * 16 - cropUnitY * (crop[2] + crop[3]),
    };
}

function skipScalingList(bits, size) {
    let last = 8;
    let next = 8;
    for (let j = 0; j < size; j++) {
        if (next !== 0) next = (last + bits.se() + 256) % 256;
        last = next === 0 ? last : next;
    }
}

function removeEmulationPrevention(data) {
    const out = [];
    for (let i = 0; i < data.length; i++) {
        if (i >= 2 && data[i] === 3 && data[i - 1] === 0 && data[i - 2] === 0) continue;
        out.push(data[i]);
    }
    return Uint8Array.from(out);
}

class BitReader {
    constructor(bytes, startByte) {
        this.bytes = bytes;
        this.bit = startByte * 8;
    }

    read(count) {
        let value = 0;
        for (let i = 0; i < count; i++) {
            const byte = this.bytes[this.bit >> 3] || 0;
            value = value * 2 + ((byte >> (7 - (this.bit & 7))) & 1);
            this.bit++;
        }
        return value;
    }

    ue() {
        let zeros = 0;
        while (this.read(1) === 0 && zeros < 32) zeros++;
        return (2 ** zeros - 1) + this.read(zeros);
    }

    se() {
        const v = this.ue();
        return v % 2 ? (v + 1) / 2 : -v / 2;
    }
}
