import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Routes, formatLink, isOpenableAddress, parseLink, resolveLink } from '../../src/player/routes.js';

function walk(index, name, flv, frameCount, extra = {}) {
    return { index, name, flv, frameCount, loop: false, initPan: 10 * index, initTilt: 0, initFov: 90, minTilt: -90, maxTilt: 90, ...extra };
}

// Hall: one video of 4 scenes. Garden: web chunks of 6 and 2. Attic: no line on the map.
const TOUR = {
    walkLines: [
        walk(0, 'Hall', 'Hall/Hall.flv', 4),
        walk(1, 'Garden', 'Garden/0.flv', 6, { initPan: -20 }),
        walk(2, '', 'Garden/1.flv', 2),
        walk(3, 'Attic', 'Attic/Attic.flv', 3, { loop: true }),
    ],
    map: { lines: [{ flvs: ['hall\\HALL.flv'] }, { flvs: ['Garden/0.flv', 'Garden/1.flv'] }, { flvs: ['Gone/Gone.flv'] }] },
};

test('routes follow the map, chunks join their path, paths off the map come last', () => {
    const routes = new Routes(TOUR);
    assert.deepEqual(routes.list, [{ walkLines: [0], mapLine: 0 }, { walkLines: [1, 2], mapLine: 1 }, { walkLines: [3], mapLine: null }]);
    assert.equal(routes.length(1), 8);
    assert.equal(routes.name(1), 'Garden');
    assert.equal(routes.pathTime({ walk: 2, frame: 1 }), 7);
    assert.deepEqual(routes.positionAt(1, 6), { walk: 2, frame: 0 });
    assert.deepEqual(routes.positionAt(1, 99), { walk: 2, frame: 1 }, 'past the end: the last scene');
    assert.deepEqual(routes.initialView(2), { pan: -20, tilt: 0, fov: 90 }, 'a chunk opens at its path\'s view');
    assert.equal(routes.findVideo('garden\\1.FLV').index, 2);
});

test('steps go along a path, across chunks, round a loop and on to the next path', () => {
    const routes = new Routes(TOUR);
    const table = [
        [{ walk: 0, frame: 1 }, 1, { walk: 0, frame: 2 }],
        [{ walk: 0, frame: 3 }, 1, { walk: 1, frame: 0 }],
        [{ walk: 1, frame: 5 }, 1, { walk: 2, frame: 0 }],
        [{ walk: 2, frame: 0 }, -1, { walk: 1, frame: 5 }],
        [{ walk: 1, frame: 0 }, -1, { walk: 0, frame: 3 }],
        [{ walk: 3, frame: 2 }, 1, { walk: 3, frame: 0 }],
        [{ walk: 3, frame: 0 }, -1, { walk: 3, frame: 2 }],
        [{ walk: 0, frame: 0 }, -1, null],
    ];
    for (const [from, direction, expected] of table) {
        assert.deepEqual(routes.step(from, direction), expected, `${JSON.stringify(from)} ${direction}`);
    }
    const last = new Routes({ walkLines: TOUR.walkLines.slice(0, 3), map: TOUR.map });
    assert.equal(last.step({ walk: 2, frame: 1 }, 1), null, 'the end of the tour');
});

test('view limits keep a usable band', () => {
    const routes = new Routes({
        walkLines: [walk(0, 'A', 'a.flv', 1, { minTilt: -30, maxTilt: 45 }), walk(1, 'B', 'b.flv', 1, { minTilt: 20, maxTilt: 20 })],
        map: { lines: [] },
    });
    assert.deepEqual(routes.limits({ walk: 0, frame: 0 }, 180), { minTilt: -30, maxTilt: 45, fovMin: 10, fovMax: 150 });
    assert.deepEqual(routes.limits({ walk: 1, frame: 0 }, 100), { minTilt: -50, maxTilt: 50, fovMin: 10, fovMax: 100 });
});

test('an address names a path, a scene and a view', () => {
    assert.deepEqual(parseLink('#path=2&scene=3&pan=40&tilt=-5&fov=70'), { path: 2, scene: 3, pan: 40, tilt: -5, fov: 70 });
    assert.deepEqual(parseLink('#path=1'), { path: 1, scene: 1, pan: null, tilt: null, fov: null });
    for (const hash of ['', '#', '#scene=2', '#path=0', '#path=1.5', '#path=x']) assert.equal(parseLink(hash), null, hash);
    assert.equal(parseLink('#path=1&pan=abc').pan, null);
    const routes = new Routes(TOUR);
    assert.deepEqual(resolveLink(routes, parseLink('#path=2&scene=8&fov=60')), { position: { walk: 2, frame: 1 }, view: { pan: null, tilt: null, fov: 60 } });
    assert.deepEqual(resolveLink(routes, parseLink('#path=2&scene=50')).position, { walk: 2, frame: 1 }, 'a scene past the end: the last');
    assert.equal(resolveLink(routes, parseLink('#path=9')), null);
    const link = formatLink(2, 7, { pan: -12.345, tilt: 3.04, fov: 70 });
    assert.equal(link, '#path=2&scene=7&pan=-12.3&tilt=3&fov=70');
    assert.deepEqual(parseLink(link), { path: 2, scene: 7, pan: -12.3, tilt: 3, fov: 70 });
});

test('a hotspot opens web and mail addresses the publisher keeps and the tour\'s own files, nothing else', () => {
    const pages = [new URL('http://127.0.0.1:8080/tour/Tour.html'), new URL('file:///home/a/tour/Tour.html')];
    for (const page of pages) {
        const open = (address) => isOpenableAddress(new URL(address, page.href), page);
        assert.ok(open('https://example.com/t'), `https from ${page.protocol}`);
        assert.ok(open('http://example.com/t'));
        assert.ok(open('mailto:desk@example.com'), `mail from ${page.protocol}`);
        assert.ok(open('page.htm'), 'a file beside the page');
        assert.ok(open('pages/info.html'), `a page in a folder of the tour from ${page.protocol}`);
        for (const address of ['javascript:alert(1)', 'JAVASCRIPT:alert(1)', 'data:text/html,<b>x</b>', 'vbscript:x', 'blob:http://127.0.0.1:8080/x']) {
            assert.ok(!open(address), `${address} from ${page.protocol}`);
        }
    }
});

