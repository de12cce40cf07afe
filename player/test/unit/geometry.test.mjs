import assert from 'node:assert/strict';
import { test } from 'node:test';
import { directionOf, fitBlock, limitView, pixelToAngles, projectDirection, verticalExtent, wrapPan } from '../../src/player/geometry.js';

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
