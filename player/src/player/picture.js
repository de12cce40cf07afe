// A decoded scene as the renderer takes it: the frame's own planes (luma and chroma bytes,
// turned into colour by the renderer) where the decoder gives them, else a bitmap. Planes are
// a third of a bitmap's size and need no colour conversion before the upload.

// Where each plane lies in one buffer, tightly packed, for the formats the renderer can
// draw; null for any other format (the caller then asks for a bitmap).
export function planeLayout(format, width, height) {
    const cw = Math.ceil(width / 2);
    const ch = Math.ceil(height / 2);
    const luma = { offset: 0, stride: width, width, height };
    if (format === 'I420' || format === 'I420A') {
        const u = { offset: width * height, stride: cw, width: cw, height: ch };
        const v = { offset: u.offset + cw * ch, stride: cw, width: cw, height: ch };
        return [luma, u, v];
    }
    if (format === 'NV12') {
        return [luma, { offset: width * height, stride: cw * 2, width: cw, height: ch, pairs: true }];
    }
    return null;
}

export function layoutBytes(layout) {
    const last = layout[layout.length - 1];
    return last.offset + last.stride * last.height;
}

// Luma/chroma to RGB as the frame's colour space says: `matrix` (column-major 3 x 3) applied
// to the plane values (0..1) minus `offset`. Frames that name no matrix are taken as BT.709,
// what the publisher writes; limited range unless the frame says full.
const KR_KB = {
    bt709: [0.2126, 0.0722],
    bt470bg: [0.299, 0.114],
    smpte170m: [0.299, 0.114],
    'bt2020-ncl': [0.2627, 0.0593],
};

export function yuvToRgb(colorSpace) {
    const [kr, kb] = KR_KB[colorSpace && colorSpace.matrix] || KR_KB.bt709;
    const kg = 1 - kr - kb;
    const full = !!(colorSpace && colorSpace.fullRange);
    const ys = full ? 1 : 255 / 219;
    const cs = full ? 1 : 255 / 224;
    const rv = 2 * (1 - kr) * cs;
    const bu = 2 * (1 - kb) * cs;
    const gu = (-bu * kb) / kg;
    const gv = (-rv * kr) / kg;
    return {
        // Columns: what Y, U and V each add to R, G and B.
        matrix: [ys, ys, ys, 0, gu, bu, rv, gv, 0],
        offset: [full ? 0 : 16 / 255, 128 / 255, 128 / 255],
    };
}

// The planes of the last picture released, for the next one of the same size: a tour's
// scenes share their size, so each scene reuses the last one's tens of megabytes rather than
// leaving them to the garbage collector.
let spare = null;

export function planeBuffer(size) {
    const buffer = spare && spare.byteLength === size ? spare : new Uint8Array(size);
    spare = null;
    return buffer;
}

export class PlanePicture {
    constructor({ width, height, format, layout, bytes, colorSpace }) {
        Object.assign(this, { width, height, format, layout, data: bytes, colorSpace });
    }

    get bytes() {
        return this.data.byteLength;
    }

    close() {
        if (this.data) spare = this.data;
        this.data = null;
    }
}

export class BitmapPicture {
    constructor(bitmap) {
        this.bitmap = bitmap;
        this.width = bitmap.width;
        this.height = bitmap.height;
    }

    get bytes() {
        return this.width * this.height * 4;
    }

    close() {
        this.bitmap.close();
    }
}
