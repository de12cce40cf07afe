import assert from 'node:assert/strict';
import { test } from 'node:test';
import { chooseLevel, directionOf, fitBlock, limitView, pixelToAngles, projectDirection, reductionTap, verticalExtent, widthForView, wrapPan } from '../../src/player/geometry.js';

const close = (a, b, what) => assert.ok(Math.abs(a - b) < 1e-6, `${what}: ${a} is not ${b}`);

test('pans wrap into -180..180', () => {
    for (const [pan, wrapped] of [[0, 0], [190, -170], [-190, 170], [540, 180], [180, 180], [-180, -180], [720, 0]]) {
        close(wrapPan(pan), wrapped, `pan ${pan}`);
    }
});

test('vertical extent: a sphere covers 180 degrees, a cylinder keeps its proportions', () => {
    assert.equal(verticalExtent('Sphere', 1000, 300), 180);
    assert.equal(verticalExtent('Cylinder', 3600, 600), Math.trunc((2 * Math.atan(Math.PI / 6) * 180) / Math.PI));
    assert.equal(verticalExtent('Cylinder', 0, 0), 180);
});

test('the view centre projects to the screen centre; a direction behind is not on screen', () => {
    const view = { pan: 40, tilt: -10, fov: 70 };
    const p = projectDirection(directionOf(40, -10), view, 800, 600);
    close(p.x, 400, 'x');
    close(p.y, 300, 'y');
    assert.equal(projectDirection(directionOf(-140, 10), view, 800, 600), null);
    const edge = projectDirection(directionOf(0, 35), { pan: 0, tilt: 0, fov: 70 }, 800, 600);
    close(edge.y, 0, 'the top of the field of view is the top edge');
    assert.deepEqual(pixelToAngles(512, 0, { width: 1024, height: 512, extent: 180 }), { lon: 0, lat: 90 });
});

test('views stay inside the tilt limits and the zoom range', () => {
    const limits = { minTilt: -30, maxTilt: 45, fovMin: 10, fovMax: 150 };
    assert.deepEqual(limitView({ pan: 200, tilt: 80, fov: 60 }, limits), { pan: -160, tilt: 15, fov: 60 });
    assert.deepEqual(limitView({ pan: 0, tilt: 0, fov: 5 }, limits), { pan: 0, tilt: 0, fov: 10 });
    assert.equal(limitView({ pan: 0, tilt: 0, fov: 140 }, limits).fov, 75, 'no wider than the band');
    assert.equal(limitView({ pan: 0, tilt: 89, fov: 90 }, { minTilt: -90, maxTilt: 90, fovMin: 10, fovMax: 150 }).tilt, 89, 'a pole may be looked at');
});

test('the page block fits a smaller window with the same proportions', () => {
    assert.deepEqual(fitBlock(800, 600, 1100, 720), { width: 800, height: 600, scale: 1 });
    const phone = fitBlock(800, 600, 390, 844);
    assert.equal(phone.width, 390);
    assert.equal(phone.height, 292);
    assert.deepEqual(fitBlock(800, 600, 2000, 300), { width: 400, height: 300, scale: 0.5 });
    assert.deepEqual(fitBlock(800, 600, 0, 0), { width: 800, height: 600, scale: 1 }, 'a window not laid out yet');
});

test('the small copy serves views whose pixels are no denser than its texels', () => {
    // A 480 px high view at 90 degrees spans 2 / 480 of a radian per pixel at its centre.
    close(widthForView(90, 480), Math.PI * 480, 'width at 90 degrees');
    const widths = [2048, 8000];
    const cases = [
        // field of view, device pixels high, the copy drawn
        [80, 480, 0],
        [60, 480, 1],
        [90, 960, 1], // 90 degrees on a screen with twice the pixels
        [30, 480, 1],
        [120, 1000, 0],
    ];
    for (const [fov, pixels, level] of cases) assert.equal(chooseLevel(widths, widthForView(fov, pixels)), level, `${fov} degrees on ${pixels} px`);
    assert.equal(chooseLevel([2048], 9000), 0, 'a picture held once is drawn from that copy');
    assert.equal(chooseLevel(widths, 2048), 0, 'exactly dense enough');
});

// One row of bilinear sampling, as the GPU reads a texture at x (texel centres at i + 0.5).
function sample(row, x) {
    const at = Math.min(row.length - 1, Math.max(0, x - 0.5));
    const i = Math.floor(at);
    const f = at - i;
    return row[i] * (1 - f) + row[Math.min(row.length - 1, i + 1)] * f;
}

test('a reduction by 2 or 4 averages exactly the source block of each output pixel', () => {
    const row = Array.from({ length: 64 }, (_, i) => (i * 37) % 11);
    for (const ratio of [2, 4]) {
        const tap = reductionTap(ratio);
        for (let out = 1; out < row.length / ratio - 1; out++) {
            const centre = (out + 0.5) * ratio;
            const block = row.slice(out * ratio, (out + 1) * ratio);
            close((sample(row, centre - tap) + sample(row, centre + tap)) / 2, block.reduce((a, b) => a + b) / ratio, `ratio ${ratio}, pixel ${out}`);
        }
    }
    assert.equal(reductionTap(1), 0, 'no reduction: the texel itself');
    assert.ok(reductionTap(3) > reductionTap(1.5) && reductionTap(1.5) > 0, 'the taps spread with the ratio');
});
