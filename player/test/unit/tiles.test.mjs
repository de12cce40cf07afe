import assert from 'node:assert/strict';
import { test } from 'node:test';
import { parseConfig } from '../../src/player/config.js';
import { widthForView } from '../../src/player/geometry.js';
import { viewRays } from '../../src/player/renderer.js';
import {
    chooseTileLevel, inverseRays, previewName, tileBounds, tileLevels, tileMesh, tileName, tilePixels, usableTiles, viewSamples, visibleTiles,
} from '../../src/player/tile-layout.js';
import { TileStore, TiledScene } from '../../src/player/tiled-scene.js';
import { TileLoader } from '../../src/player/tile-loader.js';
import { scrambled } from '../fixtures/tiles.mjs';

const TABLES = {
    permutation: [15, 18, 23, 12, 25, 0, 11, 3, 19, 1, 5, 2, 7, 10, 22, 13, 17, 20, 6, 14, 24, 4, 16, 9, 8, 21],
    mask: [92, 160, 94, 197, 166, 217, 67, 153, 152, 1, 22, 43, 186, 174, 245, 10, 23, 162, 163, 151, 69, 126, 185, 212, 107, 115],
};

test('levels: halved from full size down to one at most two tiles wide', () => {
    const shape = (width, height) => tileLevels({ width, height, tileSize: 512 }).map((l) => `${l.width}x${l.height}:${l.rows}x${l.columns}`);
    assert.deepEqual(shape(3584, 1792), ['896x448:1x2', '1792x896:2x4', '3584x1792:4x7']);
    assert.deepEqual(shape(11904, 5952), ['744x372:1x2', '1488x744:2x3', '2976x1488:3x6', '5952x2976:6x12', '11904x5952:12x24']);
    assert.deepEqual(shape(32768, 16384).slice(-2), ['16384x8192:16x32', '32768x16384:32x64']);
    assert.equal(shape(32768, 16384).length, 6);
    assert.deepEqual(shape(1000, 500), ['1000x500:1x2'], 'a picture no wider than two tiles has one level');
    assert.deepEqual(shape(6000, 900), ['750x113:1x2', '1500x225:1x3', '3000x450:1x6', '6000x900:2x12'], 'a cylinder band');
});

test('tiles are named by level, row and column; edge tiles are smaller and end at the picture\'s edge', () => {
    const folder = 'Hall/tiles/3f09a1c2b7d4e865/';
    assert.equal(tileName(folder, 4, 11, 23), 'Hall/tiles/3f09a1c2b7d4e865/4/11_23.jpg');
    assert.equal(previewName(folder), 'Hall/tiles/3f09a1c2b7d4e865/preview.jpg');
    const top = tileLevels({ width: 11904, height: 5952, tileSize: 512 })[4];
    assert.deepEqual(tilePixels(top, 512, 11, 23), { width: 128, height: 320 });
    assert.deepEqual(tilePixels(top, 512, 0, 0), { width: 512, height: 512 });
    assert.deepEqual(tileBounds(top, 512, 11, 23), { u0: (23 * 512) / 11904, u1: 1, v0: (11 * 512) / 5952, v1: 1 });
    // Neighbours meet exactly: the same numbers, so their meshes share the edge.
    assert.equal(tileBounds(top, 512, 3, 4).u1, tileBounds(top, 512, 3, 5).u0);
});

test('a tile entry is used only when it is complete and its tile size is allowed', () => {
    const good = { time: 0, folder: 'a/', width: 4096, height: 2048, tileSize: 512 };
    assert.ok(usableTiles(good));
    for (const bad of [null, { ...good, folder: '' }, { ...good, width: 0 }, { ...good, height: -3 }, { ...good, tileSize: 128 }, { ...good, tileSize: 2048 }]) {
        assert.ok(!usableTiles(bad), JSON.stringify(bad));
    }
});

test('the configuration carries the tiles of each scene; old configurations have none', () => {
    const walkLine = (extra) => `<Root><System><width>1024</width><height>512</height></System><WalkLineSet><WalkLine><name>Hall</name><lastTime>1</lastTime>${extra}</WalkLine></WalkLineSet><MapSet/></Root>`;
    const tiles = '<TileSet><Tiles><time>1</time><folder>Hall/tiles/ab/</folder><width>11904</width><height>5952</height><tileSize>512</tileSize></Tiles></TileSet>';
    const config = parseConfig(scrambled(walkLine(tiles), TABLES), TABLES);
    assert.deepEqual(config.walkLines[0].tiles, [{ time: 1, folder: 'Hall/tiles/ab/', width: 11904, height: 5952, tileSize: 512 }]);
    assert.deepEqual(parseConfig(scrambled(walkLine(''), TABLES), TABLES).walkLines[0].tiles, []);
});

const view = (pan, tilt, fov, aspect = 1) => viewSamples(viewRays({ pan, tilt, fov }, aspect), 180);

test('level choice: texels no larger than screen pixels, coarser when the tiles in view would not fit the budget', () => {
    const levels = tileLevels({ width: 11904, height: 5952, tileSize: 512 });
    const plenty = 1024 ** 3;
    // On 1080 device pixels: fov 120 needs 1959 px round, fov 90 3393, fov 10 38781.
    for (const [fov, expected] of [[120, 2], [90, 3], [30, 4], [10, 4]]) {
        const v = view(0, 0, fov, 16 / 9);
        assert.equal(chooseTileLevel(levels, 512, widthForView(fov, 1080), v, plenty), expected, `fov ${fov}`);
    }
    const v = view(0, 0, 90, 16 / 9);
    const inView = (k) => visibleTiles(levels[k], 512, v).length;
    const bytes = (k) => [...Array(k + 1).keys()].reduce((sum, i) => sum + inView(i), 0) * 512 * 512 * 4;
    assert.equal(chooseTileLevel(levels, 512, widthForView(90, 1080), v, bytes(3)), 3, 'exactly fits');
    assert.equal(chooseTileLevel(levels, 512, widthForView(90, 1080), v, bytes(3) - 1), 2, 'one byte short');
    assert.equal(chooseTileLevel(levels, 512, widthForView(90, 1080), v, 0), 0, 'never below the coarsest');
});

// The tiles a dense look across the screen sees, and how much of the screen each covers.
function seenDensely(level, tileSize, rays, extent) {
    const counts = new Map();
    const n = 300;
    for (let i = 0; i < n; i++) {
        for (let j = 0; j < n; j++) {
            const x = ((i + 0.5) / n) * 2 - 1;
            const y = ((j + 0.5) / n) * 2 - 1;
            const d = [0, 1, 2].map((k) => rays[k] * x + rays[3 + k] * y + rays[6 + k]);
            const u = Math.atan2(d[0], d[2]) / (2 * Math.PI) + 0.5;
            const v = (extent / 2 - (Math.atan2(d[1], Math.hypot(d[0], d[2])) * 180) / Math.PI) / extent;
            if (v < 0 || v > 1) continue;
            const key = `${Math.min(level.rows - 1, Math.floor((v * level.height) / tileSize))},${Math.min(level.columns - 1, Math.floor((u * level.width) / tileSize))}`;
            counts.set(key, (counts.get(key) || 0) + 1 / (n * n));
        }
    }
    return counts;
}

test('visible tiles: those the view sees, nearest the centre first, across the seam, around a pole, in a band', () => {
    const full = tileLevels({ width: 8192, height: 4096, tileSize: 512 })[3];
    const band = tileLevels({ width: 6000, height: 900, tileSize: 512 })[3];
    const cases = [
        { what: 'ahead', pan: 1, tilt: 1, fov: 90, aspect: 1, level: full, extent: 180 },
        { what: 'wide screen, zoomed in', pan: 37, tilt: -12, fov: 20, aspect: 16 / 9, level: full, extent: 180 },
        { what: 'across the seam behind', pan: 179, tilt: 5, fov: 70, aspect: 4 / 3, level: full, extent: 180 },
        { what: 'at the north pole', pan: 10, tilt: 80, fov: 60, aspect: 1, level: full, extent: 180 },
        { what: 'at the south pole', pan: -100, tilt: -85, fov: 90, aspect: 16 / 9, level: full, extent: 180 },
        { what: 'a cylinder band', pan: 0, tilt: 10, fov: 60, aspect: 2, level: band, extent: 50 },
    ];
    for (const c of cases) {
        const rays = viewRays(c, c.aspect);
        const found = visibleTiles(c.level, 512, viewSamples(rays, c.extent)).map(([r, col]) => `${r},${col}`);
        const truth = seenDensely(c.level, 512, rays, c.extent);
        assert.equal(new Set(found).size, found.length, `${c.what}: no tile twice`);
        for (const key of found) assert.ok(truth.has(key), `${c.what}: tile ${key} is not in view`);
        for (const [key, share] of truth) if (share > 0.003) assert.ok(found.includes(key), `${c.what}: tile ${key} (${(share * 100).toFixed(1)} % of the screen) is missing`);
        const centre = seenDensely(c.level, 512, viewRays({ ...c, fov: 0.01 }, c.aspect), c.extent);
        assert.ok(centre.has(found[0]), `${c.what}: the tile at the centre comes first`);
    }
    const north = visibleTiles(full, 512, view(10, 80, 60));
    for (let column = 0; column < full.columns; column++) assert.ok(north.some(([r, c]) => r === 0 && c === column), `top row, column ${column}`);
    const seam = visibleTiles(full, 512, view(180, 0, 60)).map(([, column]) => column);
    assert.ok(seam.includes(0) && seam.includes(full.columns - 1), 'both sides of the seam');
});

test('the tiles\' meshes cover their part of the sphere, and the view\'s inverse takes them to the screen', () => {
    const level = tileLevels({ width: 8192, height: 4096, tileSize: 512 })[1];
    const mesh = tileMesh(tileBounds(level, 512, 0, 1), 180);
    assert.equal(mesh.length % 9, 0);
    for (let i = 0; i < mesh.length; i += 3) {
        const [x, y, z] = mesh.subarray(i, i + 3);
        assert.ok(Math.abs(Math.hypot(x, y, z) - 1) < 1e-5, 'on the unit sphere');
        const lon = (Math.atan2(x, z) * 180) / Math.PI;
        const lat = (Math.asin(Math.max(-1, Math.min(1, y))) * 180) / Math.PI;
        assert.ok(lat >= 0 - 1e-4 && (Math.abs(lat) > 89.99 || (lon >= -90 - 1e-3 && lon <= 0 + 1e-3)), `(${lon}, ${lat}) lies in the tile`);
    }
    const rays = viewRays({ pan: 30, tilt: -20, fov: 75 }, 1.5);
    const back = inverseRays(rays);
    for (const [x, y] of [[0, 0], [1, -1], [-0.3, 0.8]]) {
        const d = [0, 1, 2].map((k) => rays[k] * x + rays[3 + k] * y + rays[6 + k]);
        const s = [0, 1, 2].map((k) => back[k] * d[0] + back[3 + k] * d[1] + back[6 + k] * d[2]);
        assert.ok(Math.abs(s[0] / s[2] - x) < 1e-5 && Math.abs(s[1] / s[2] - y) < 1e-5, `screen (${x}, ${y}) comes back`);
    }
});

// A store over fake textures and a loader whose pictures come when the test lets them.
// `refused`: names whose upload fails (a picture the textures cannot hold).
function fakeStore(budgetTiles, refused = []) {
    const released = [];
    const waiting = new Map();
    const loader = new TileLoader((name) => new Promise((resolve, reject) => waiting.set(name, { resolve, reject })));
    const textures = {
        upload: (bitmap, bounds) => {
            if (refused.includes(bitmap.name)) throw new Error(`${bitmap.name} is too big`);
            return { name: bitmap.name, bytes: bitmap.width * bitmap.height * 4, bounds };
        },
        release: (tile) => released.push(tile.name),
    };
    const store = new TileStore(budgetTiles * 256 * 256 * 4, textures, loader);
    const arrive = async (filter = () => true) => {
        for (const [name, request] of [...waiting]) {
            if (!filter(name)) continue;
            waiting.delete(name);
            request.resolve({ name, width: 256, height: 256, close() {} });
        }
        await new Promise((resolve) => setTimeout(resolve, 5));
    };
    return { store, released, waiting, arrive };
}

// 2048 x 1024 in tiles of 256: levels 512 (1 x 2), 1024 (2 x 4), 2048 (4 x 8).
const SET = { time: 0, folder: 's/', width: 2048, height: 1024, tileSize: 256 };
const plan = (scene, pan, fov = 90) => scene.plan(viewRays({ pan, tilt: 0, fov }, 1), 300, fov);

test('tiled scene: the preview beneath until the tiles come, then the coarser level beneath the finer one', async () => {
    const { store, arrive, waiting } = fakeStore(1000);
    const scene = new TiledScene(store, SET, 180, () => {});
    const preview = scene.loadPreview();
    await arrive();
    await preview;
    let p = plan(scene, 0);
    assert.equal(p.level, 1, 'a 1024-wide picture is dense enough for 300 pixels at fov 90');
    assert.equal(p.loaded, 0);
    assert.ok(p.preview, 'nothing has come: the preview is drawn');
    assert.ok([...waiting.keys()].every((name) => name.startsWith('s/1/')), 'only the level in view is asked for');
    // A coarse tile that came earlier is drawn over the preview, beneath the finer ones.
    await arrive((name) => name === 's/1/0_1.jpg');
    p = plan(scene, 0);
    assert.equal(p.loaded, 1);
    assert.ok(p.preview, 'the others still missing: the preview stays beneath');
    await arrive();
    p = plan(scene, 0);
    assert.equal(p.loaded, p.visible);
    assert.equal(p.preview, null, 'all there: no preview');
    assert.ok(p.tiles.every((t) => t.level === 1));
    // Zoomed in: level 2 missing, level 1 complete beneath it, so no preview.
    p = plan(scene, 0, 30);
    assert.equal(p.level, 2);
    assert.equal(p.preview, null);
    assert.ok(p.tiles.length > 0 && p.tiles.every((t) => t.level === 1), 'the coarser tiles stand in');
    const ready = scene.whenReady(() => plan(scene, 0, 30), 1000);
    await arrive();
    assert.equal(await ready, true, 'ready once the finer tiles came');
    assert.ok(plan(scene, 0, 30).tiles.every((t) => t.level === 2), 'the finer level alone once complete');
});

test('a tile that cannot be read or held is not asked for again, and the view does not wait for it', async (t) => {
    t.mock.method(console, 'warn', () => {});
    const { store, arrive, waiting } = fakeStore(1000, ['s/1/1_2.jpg']);
    const scene = new TiledScene(store, SET, 180, () => {});
    const first = plan(scene, 0);
    assert.ok(waiting.has('s/1/1_1.jpg') && waiting.has('s/1/1_2.jpg'));
    waiting.get('s/1/1_1.jpg').reject(new Error('HTTP 404'));
    waiting.delete('s/1/1_1.jpg');
    await arrive();
    const after = plan(scene, 0);
    assert.equal(waiting.size, 0, 'neither is asked for again');
    assert.equal(after.visible, first.visible - 2);
    assert.equal(after.loaded, after.visible, 'ready without them');
});

test('tile budget: the least recently drawn tiles go first, the tiles in view never', async () => {
    const { store, arrive, released } = fakeStore(6);
    const scene = new TiledScene(store, SET, 180, () => {});
    const ahead = plan(scene, 0, 30);
    await arrive();
    const aheadNames = [...store.cache.entries.keys()];
    assert.equal(plan(scene, 0, 30).loaded, ahead.visible);
    assert.ok(ahead.visible >= 2 && ahead.visible <= 6);
    plan(scene, 180, 30);
    await arrive();
    assert.ok(store.cache.bytes <= 6 * 256 * 256 * 4, 'within the budget');
    const behind = plan(scene, 180, 30);
    assert.equal(behind.loaded, behind.visible, 'the tiles in view stay');
    assert.ok(released.length > 0 && released.every((name) => aheadNames.includes(name)), 'the tiles of the earlier view went');
    // Over budget with every tile in view: all stay until the view moves on.
    const tight = fakeStore(1);
    const wide = new TiledScene(tight.store, SET, 180, () => {});
    plan(wide, 0, 30);
    await tight.arrive();
    const p = plan(wide, 0, 30);
    assert.equal(p.loaded, p.visible);
    assert.equal(tight.released.length, 0);
    // A scene given up keeps nothing pinned: its tiles go as the budget needs.
    wide.dispose();
    assert.equal(tight.store.scenes.size, 0);
});

test('requests for tiles that left the view are dropped before they start', async () => {
    const started = [];
    const loader = new TileLoader((name) => {
        started.push(name);
        return new Promise(() => {});
    });
    const owner = {};
    const outcomes = [];
    for (let i = 0; i < 10; i++) loader.load(`t${i}`, owner).catch((error) => outcomes.push(`${i}:${error.constructor.name}`));
    assert.equal(started.length, 6, 'six at once');
    loader.keepOnly(owner, new Set(['t8']));
    await new Promise((resolve) => setTimeout(resolve, 0));
    assert.deepEqual(outcomes.sort(), ['6:TileRequestDropped', '7:TileRequestDropped', '9:TileRequestDropped']);
    assert.deepEqual(loader.queue.map((r) => r.name), ['t8']);
});
