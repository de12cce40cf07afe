// The ways a view is made besides the mouse: a device's orientation, a headset's eyes and
// pointers, and the frame's layout when the player fills the window.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { directionOf, orientationToView, projectDirection } from '../../src/player/geometry.js';
import { viewRays } from '../../src/player/renderer.js';
import { computeLayout, readSkin } from '../../src/player/skin.js';
import { eyeRays, pick, toPanorama } from '../../src/player/vr-session.js';

const near = (a, b, what, tolerance = 1e-4) => assert.ok(Math.abs(a - b) < tolerance, `${what}: ${a} is not ${b}`);
const apply = (m, v) => [0, 1, 2].map((r) => m[r] * v[0] + m[3 + r] * v[1] + m[6 + r] * v[2]);
const unit = (v) => v.map((c) => c / Math.hypot(...v));

test('device orientation: the back of the device gives the heading and the height above the horizon', () => {
    const cases = [
        // alpha, beta, gamma: pan, tilt
        [[0, 90, 0], [0, 0], 'upright, facing north'],
        [[90, 90, 0], [-90, 0], 'turned left (alpha grows anticlockwise): west'],
        [[-30, 90, 0], [30, 0], 'turned right by 30 degrees'],
        [[0, 120, 0], [0, 30], 'leaned back: looking up'],
        [[0, 45, 0], [0, -45], 'leaned forward: looking down'],
        [[0, 0, 0], [null, -90], 'lying face up: the back looks at the floor'],
        [[0, 90, -20], [20, 0], 'upright, turned about its own vertical axis'],
    ];
    for (const [[alpha, beta, gamma], [pan, tilt], what] of cases) {
        const view = orientationToView(alpha, beta, gamma);
        if (pan !== null) near(view.pan, pan, `${what}: pan`);
        near(view.tilt, tilt, `${what}: tilt`);
    }
});

test('a view\'s ray matrix sends the screen centre and edges where the projection puts them', () => {
    const view = { pan: 35, tilt: -12, fov: 70 };
    const rays = viewRays(view, 800 / 600);
    const centre = unit(apply(rays, [0, 0, 1]));
    directionOf(35, -12).forEach((c, i) => near(centre[i], c, `centre ${i}`));
    const corner = projectDirection(apply(rays, [1, -1, 1]), view, 800, 600);
    near(corner.x, 800, 'right edge', 1e-3);
    near(corner.y, 600, 'bottom edge', 1e-3);
});

test('a headset eye looks where its pose looks, turned to the starting pan; a pointer picks the disc it is in', () => {
    // A symmetric 90 degree eye looking straight ahead.
    const projection = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.0002, -1, 0, 0, -0.2, 0];
    const identity = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
    for (const yaw of [0, 40, -150]) {
        const rays = eyeRays(projection, identity, yaw);
        const centre = unit(apply(rays, [0, 0, 1]));
        directionOf(yaw, 0).forEach((c, i) => near(centre[i], c, `yaw ${yaw}: centre ${i}`));
        const top = unit(apply(rays, [0, 1, 1]));
        directionOf(yaw, 45).forEach((c, i) => near(top[i], c, `yaw ${yaw}: top edge ${i}`));
    }
    // An eye turned 90 degrees to the right (about +y, anticlockwise seen from above, is left).
    const right = [0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1];
    const turned = unit(apply(eyeRays(projection, right, 0), [0, 0, 1]));
    directionOf(90, 0).forEach((c, i) => near(turned[i], c, `turned right ${i}`));
    // An eye offset to the side (its translation) looks the same way.
    const shifted = [...identity.slice(0, 12), 0.032, 0, 0, 1];
    assert.deepEqual(eyeRays(projection, shifted, 10), eyeRays(projection, identity, 10));

    const targets = [
        { name: 'link', direction: directionOf(60, 10), radius: 5 },
        { name: 'wide', direction: directionOf(70, 10), radius: 10, reach: 20 },
        { name: 'exit', direction: [0, -1, 0], radius: 9 },
    ];
    assert.equal(pick(targets, directionOf(61, 9)).name, 'link', 'inside two discs, the nearest centre wins');
    assert.equal(pick(targets, directionOf(80, 10)).name, 'wide');
    assert.equal(pick(targets, toPanorama([0, -1, 0], 77)).name, 'exit', 'straight down whatever the pan');
    assert.equal(pick(targets, directionOf(-60, 0)), null, 'nothing there');
});

test('filling the window keeps the skin\'s title and bar and gives the viewer the rest', () => {
    const skin = readSkin(JSON.stringify({
        format: 'vistacraft-skin', name: 'Classic', mainWindow: { width: 800, height: 600 }, sceneViewer: { width: 760, height: 480 },
        layout: { title: 'frame', titleHeight: 44, controls: 'frame', viewerMargin: 20 },
    }));
    const asSkin = computeLayout(skin, 800, 600);
    const cases = [[1280, 900], [390, 844], [800, 600]];
    for (const [width, height] of cases) {
        const plan = computeLayout(skin, width, height, { fill: true });
        assert.deepEqual(plan.viewer, { x: 20, y: 44, width: width - 40, height: height - 120 }, `${width} x ${height}`);
        assert.equal(plan.title.height, asSkin.title.height, `${width} x ${height}: the title keeps its height`);
        assert.equal(plan.controls.height, asSkin.controls.height, `${width} x ${height}: the bar keeps its height`);
    }
    assert.deepEqual(computeLayout(skin, 1280, 900).viewer, { x: 260, y: 44, width: 760, height: 480 }, 'the skin\'s size stays without fill');
});
