// Decoded scenes as the renderer takes them: where the planes lie and how they turn into colour.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { PlanePicture, layoutBytes, planeBuffer, planeLayout, yuvToRgb } from '../../src/player/picture.js';

test('planes lie tightly one after another; chroma rounds up on odd sizes', () => {
    const i420 = planeLayout('I420', 7, 5);
    assert.deepEqual(i420.map(({ offset, stride, width, height }) => [offset, stride, width, height]), [
        [0, 7, 7, 5],
        [35, 4, 4, 3],
        [47, 4, 4, 3],
    ]);
    assert.equal(layoutBytes(i420), 59);
    const nv12 = planeLayout('NV12', 8000, 4000);
    assert.deepEqual(nv12.map(({ offset, stride, pairs }) => [offset, stride, !!pairs]), [[0, 8000, false], [32000000, 8000, true]]);
    assert.equal(layoutBytes(nv12), 48000000, 'a third of the 128 MB a bitmap takes');
    for (const format of ['RGBA', 'I444', 'I420P10', null]) assert.equal(planeLayout(format, 64, 32), null, `${format} is not drawn from planes`);
});

// The colour of plane values (0..255) as the renderer's shader computes it.
function rgb(colorSpace, y, u, v) {
    const { matrix: m, offset } = yuvToRgb(colorSpace);
    const d = [y / 255 - offset[0], u / 255 - offset[1], v / 255 - offset[2]];
    return [0, 1, 2].map((row) => Math.round(255 * Math.min(1, Math.max(0, m[row] * d[0] + m[3 + row] * d[1] + m[6 + row] * d[2]))));
}

test('plane values turn into the colours their colour space gives', () => {
    const cases = [
        // colour space, Y U V, RGB
        [{ matrix: 'bt709', fullRange: false }, [16, 128, 128], [0, 0, 0]],
        [{ matrix: 'bt709', fullRange: false }, [235, 128, 128], [255, 255, 255]],
        [{ matrix: 'bt709', fullRange: false }, [63, 102, 240], [255, 0, 0]],
        [{ matrix: 'bt709', fullRange: false }, [173, 42, 26], [0, 255, 0]],
        [{ matrix: 'bt709', fullRange: false }, [32, 240, 118], [0, 0, 255]],
        [{ matrix: 'smpte170m', fullRange: false }, [81, 90, 240], [255, 0, 0]],
        [{ matrix: 'bt470bg', fullRange: true }, [76, 85, 255], [254, 0, 0]],
        [{ matrix: 'bt709', fullRange: true }, [255, 128, 128], [255, 255, 255]],
        // Frames that name no colour space are taken as the publisher writes them.
        [null, [63, 102, 240], [255, 0, 0]],
    ];
    for (const [space, yuv, expected] of cases) {
        const got = rgb(space, ...yuv);
        assert.ok(got.every((c, i) => Math.abs(c - expected[i]) <= 2), `${JSON.stringify(space)} ${yuv}: ${got}, not ${expected}`);
    }
});

test('a released picture\'s planes serve the next picture of the same size, and only once', () => {
    const layout = planeLayout('I420', 8, 4);
    const first = new PlanePicture({ width: 8, height: 4, format: 'I420', layout, bytes: planeBuffer(layoutBytes(layout)) });
    const during = planeBuffer(layoutBytes(layout));
    assert.notEqual(during, first.data, 'planes in use are not handed out');
    const bytes = first.data;
    first.close();
    assert.equal(first.data, null);
    assert.notEqual(planeBuffer(layoutBytes(layout) + 1), bytes, 'another size gets its own');
    new PlanePicture({ width: 8, height: 4, format: 'I420', layout, bytes }).close();
    assert.equal(planeBuffer(layoutBytes(layout)), bytes, 'the same size reuses them');
    assert.notEqual(planeBuffer(layoutBytes(layout)), bytes, 'but only once');
});
