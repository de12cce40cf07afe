// Player tests: tours that the program publishes from generated panoramas, served on
// 127.0.0.1 and played in headless Chromium.
// Usage: node run.mjs --program PROGRAM_FOLDER --work SCRATCH_FOLDER [--only NAME]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { decodePng } from './png.mjs';
import { HOTSPOTS, MAP_SIZE, PATHS, SCENE_HEIGHT, SCENE_WIDTH, publish, writeProject } from './fixture.mjs';
import { centreRowOf, near, project, samplePoints, sectorColour } from './expect.mjs';
import { serveFolder } from './server.mjs';
import { fakeXr } from './fake-xr.mjs';
import { setTiles, withoutTiles, writeTileSet } from './fixtures/tiles.mjs';
import { parseFlv } from '../src/player/flv.js';

const CHROMIUM = process.env.VCT_CHROMIUM || '/usr/bin/chromium';
const COLOUR_TOLERANCE = 36;
// The wide tour's scenes: this many times the others' width, wider than the player's small copy.
const WIDE = 3;
const ICON_ORANGE = [255, 140, 0];
const TABLES = JSON.parse(fs.readFileSync(fileURLToPath(new URL('../../publish/scramble-tables.json', import.meta.url)), 'utf8'));
const HINT_BACKGROUND = [255, 250, 205];

function argument(name) {
    const i = process.argv.indexOf(name);
    return i > 0 ? process.argv[i + 1] : undefined;
}

const programDir = argument('--program');
const workDir = argument('--work');
const only = argument('--only');
if (!programDir || !workDir) {
    console.error('usage: node run.mjs --program PROGRAM_FOLDER --work SCRATCH_FOLDER [--only NAME]');
    process.exit(2);
}
// Building a program target alone copies the resources' placeholder player back over it.
const playerScript = path.join(programDir, 'Resource', 'vctPlayer.swf');
if (!fs.existsSync(playerScript) || fs.readFileSync(playerScript, 'utf8').startsWith('// Placeholder')) {
    console.error(`${playerScript} is not the built tour player: build the vct_player target`);
    process.exit(1);
}
if (!fs.existsSync(CHROMIUM)) {
    console.error(`${CHROMIUM} is missing: run scripts/install-deps (Debian package chromium)`);
    process.exit(1);
}

// ---- helpers ----

class Failure extends Error {}

function check(condition, message) {
    if (!condition) throw new Failure(message);
}

// Deadlines are generous: they only bound a wait for a condition.
async function waitFor(page, predicate, arg, message, timeout = 15000) {
    try {
        await page.waitForFunction(predicate, arg, { timeout, polling: 50 });
    } catch {
        const player = await page.$eval('.vct-player', (root) => JSON.stringify(root.dataset)).catch(() => 'none');
        throw new Failure(`${message} (waited ${timeout} ms; player ${player})`);
    }
}

// The scene on show is drawn fully faded in, with the view the player reports.
async function sceneShown(page, what) {
    await waitFor(page, () => {
        const d = document.querySelector('.vct-player').dataset;
        return d.shown !== undefined && d.shown === `${d.walk}:${d.frame}`;
    }, null, `${what}: the scene was not drawn`);
}

// The player draws in animation frames: after two more, everything asked for so far is drawn.
async function drawn(page) {
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// Records every change of the player's scene and view as it happens (read with recordedStates),
// so short-lived states are not missed between two looks from here.
async function recordStates(page) {
    await page.evaluate(() => {
        const root = document.querySelector('.vct-player');
        const marker = document.querySelector('.vct-marker');
        const snapshot = () => ({
            route: +root.dataset.route,
            scene: +root.dataset.scene,
            pan: +root.dataset.pan,
            marker: marker && { left: parseFloat(marker.style.left), time: +marker.dataset.time, line: +marker.dataset.line },
        });
        window.vctRecordedStates = [snapshot()];
        new MutationObserver(() => window.vctRecordedStates.push(snapshot()))
            .observe(root, { attributes: true, attributeFilter: ['data-route', 'data-scene', 'data-pan'] });
    });
}

async function recordedStates(page) {
    return page.evaluate(() => window.vctRecordedStates);
}

// A new page that records uncaught errors and unhandled promise rejections (page.errors).
async function newPage(context) {
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    await page.addInitScript(() => {
        window.addEventListener('unhandledrejection', (event) => {
            (window.vctUnhandled = window.vctUnhandled || []).push(String(event.reason && event.reason.message || event.reason));
        });
    });
    return page;
}

async function pageErrors(page) {
    return [...page.errors, ...(await page.evaluate(() => window.vctUnhandled || []))];
}

async function openTour(context, tour, { page: existing, address = '' } = {}) {
    const page = existing || (await newPage(context));
    await page.goto(tour.url || `${tour.server.url}${tour.name}.html${address}`);
    await waitFor(page, () => {
        const root = document.querySelector('.vct-player');
        return root && root.dataset.state !== 'loading';
    }, null, 'the player did not finish loading');
    const state = await page.$eval('.vct-player', (root) => root.dataset.state);
    const message = await page.$eval('.vct-player', (root) => root.textContent.slice(0, 300));
    check(state === 'ready', `the player is not ready: ${state} ${message}`);
    await sceneShown(page, 'the first scene');
    // The loading window fades out over the scene; pixels are only true once it is gone.
    await waitFor(page, () => {
        const loading = document.querySelector('.vct-loading');
        return !loading || getComputedStyle(loading).opacity === '0' || getComputedStyle(loading).display === 'none';
    }, null, 'the loading window did not go away');
    return page;
}

async function playerState(page) {
    return page.$eval('.vct-player', (root) => {
        const d = root.dataset;
        return { route: +d.route, walk: +d.walk, frame: +d.frame, scene: +d.scene, pan: +d.pan, tilt: +d.tilt, fov: +d.fov, walking: d.walking === 'true', decoder: d.decoder };
    });
}

async function viewerBox(page) {
    return page.$eval('.vct-viewer', (v) => {
        const r = v.getBoundingClientRect();
        return { x: r.left, y: r.top, width: r.width, height: r.height };
    });
}

// Pixels of the panorama canvas itself, without anything drawn over it.
async function canvasPixels(page, points) {
    return (await canvasSnapshot(page, points)).pixels;
}

// The pixels with the player's report of its tiles at that moment (the canvas is drawn in
// animation frames, never while this reads).
async function canvasSnapshot(page, points) {
    return page.$eval('.vct-canvas', (canvas, pts) => {
        const copy = document.createElement('canvas');
        copy.width = canvas.width;
        copy.height = canvas.height;
        const ctx = copy.getContext('2d');
        ctx.drawImage(canvas, 0, 0);
        const scale = canvas.width / canvas.clientWidth;
        return {
            pixels: pts.map((p) => Array.from(ctx.getImageData(Math.round(p.x * scale), Math.round(p.y * scale), 1, 1).data.slice(0, 3))),
            tiles: document.querySelector('.vct-player').dataset.tiles || '',
        };
    }, points);
}

// The scene on show is `variant`, seen from `view`: every band centre of every visible
// sector centre has the generated colour.
async function expectScene(page, variant, what) {
    const state = await playerState(page);
    const box = await viewerBox(page);
    const points = samplePoints(state, box.width, box.height, variant, SCENE_HEIGHT);
    check(points.length >= 8, `${what}: too few sample points (${points.length})`);
    const seen = await canvasPixels(page, points);
    const wrong = points.filter((p, i) => !near(seen[i], p.expected, COLOUR_TOLERANCE));
    check(wrong.length === 0, `${what}: ${wrong.length} of ${points.length} samples differ, e.g. sector ${wrong[0]?.sector} band ${wrong[0]?.band} at (${wrong[0]?.x.toFixed(0)},${wrong[0]?.y.toFixed(0)}) expected ${wrong[0]?.expected} saw ${seen[points.indexOf(wrong[0])]}`);
}

async function screenshot(page) {
    return decodePng(await page.screenshot());
}

// Screen centre (page coordinates) of a hotspot's bounds in the current view.
// Hotspots are put on after their pictures decode, a little after the scene shows.
async function hotspotsOn(page) {
    await waitFor(page, () => {
        const hotspots = [...document.querySelectorAll('.vct-hotspot')];
        return hotspots.length > 0 && hotspots.every((h) => [...h.querySelectorAll('img')].every((img) => img.complete && img.naturalWidth > 0));
    }, null, 'the scene\'s hotspots were not put on');
    await drawn(page);
}

async function hotspotCentre(page, bounds) {
    await hotspotsOn(page);
    const state = await playerState(page);
    const box = await viewerBox(page);
    const lon = (bounds.x + bounds.width / 2 - SCENE_WIDTH / 2) * 360 / SCENE_WIDTH;
    const lat = 90 - ((bounds.y + bounds.height / 2) / SCENE_HEIGHT) * 180;
    const p = project(lon, lat, state, box.width, box.height);
    check(p, 'the hotspot is behind the viewer');
    return { x: box.x + p.x, y: box.y + p.y };
}

async function hotspotScreenBox(page, bounds) {
    const state = await playerState(page);
    const box = await viewerBox(page);
    const points = [];
    for (const fx of [0, 0.5, 1]) {
        for (const fy of [0, 0.5, 1]) {
            const lon = (bounds.x + bounds.width * fx - SCENE_WIDTH / 2) * 360 / SCENE_WIDTH;
            const lat = 90 - ((bounds.y + bounds.height * fy) / SCENE_HEIGHT) * 180;
            points.push(project(lon, lat, state, box.width, box.height));
        }
    }
    const xs = points.map((p) => p.x);
    const ys = points.map((p) => p.y);
    return { x: box.x + Math.min(...xs), y: box.y + Math.min(...ys), width: Math.max(...xs) - Math.min(...xs), height: Math.max(...ys) - Math.min(...ys) };
}

function variantOf(route, scene) {
    return PATHS[route].variants[scene];
}

// ---- tours ----

// `old`: the tour as published before scenes had tiles (each scene at rest from its frame
// of the walk video).
async function publishTour(name, skin, settings, sizeFactor = 1, { old = false } = {}) {
    const folder = path.join(workDir, name);
    fs.rmSync(folder, { recursive: true, force: true });
    fs.mkdirSync(folder, { recursive: true });
    const project = writeProject(programDir, folder, 'project', skin, settings, sizeFactor);
    const output = publish(programDir, project, path.join(folder, 'out'), 'Tour', settings.web);
    if (old) withoutTiles(output, TABLES);
    const log = [];
    return { name: 'Tour', skin, folder: output, server: await serveFolder(output, log), log };
}

// A copy of a published tour turned into one without tiles, served on its own.
async function oldCopy(tour, name) {
    const folder = path.join(workDir, name, 'Tour');
    fs.rmSync(path.dirname(folder), { recursive: true, force: true });
    fs.cpSync(tour.folder, folder, { recursive: true });
    withoutTiles(folder, TABLES);
    const log = [];
    return { name: tour.name, folder, server: await serveFolder(folder, log), log };
}

// ---- tests ----

const tests = [];
const test = (name, body) => tests.push({ name, body });

test('local tour opens the first scene at its initial view', async ({ context, tours }) => {
    const page = await openTour(context, tours.local);
    const state = await playerState(page);
    const hall = PATHS[0];
    check(state.route === 0 && state.scene === 0, `first scene expected, saw route ${state.route} scene ${state.scene}`);
    check(Math.abs(state.pan - hall.pan) < 0.01 && Math.abs(state.tilt - hall.tilt) < 0.01 && Math.abs(state.fov - hall.fov) < 0.01,
        `initial view ${hall.pan}/${hall.tilt}/${hall.fov} expected, saw ${state.pan}/${state.tilt}/${state.fov}`);
    await waitFor(page, tilesIn, null, 'the first scene\'s tiles in view did not come');
    await expectScene(page, variantOf(0, 0), 'first scene');
    // The page's block became the player at the skin's main window size.
    const size = await page.$eval('.vct-player', (r) => [r.offsetWidth, r.offsetHeight]);
    const box = await viewerBox(page);
    check(size[0] === 800 && size[1] === 600, `Classic player size 800x600 expected, saw ${size}`);
    check(box.width === 760 && box.height === 480, `Classic viewer 760x480 expected, saw ${box.width}x${box.height}`);
    check(page.errors.length === 0, `page errors: ${page.errors}`);
});

test('dragging and the keyboard turn the view; zoom stays in range', async ({ context, tours }) => {
    const page = await openTour(context, tours.local);
    const before = await playerState(page);
    const box = await viewerBox(page);
    const start = { x: box.x + box.width / 2 - 100, y: box.y + box.height - 60 };
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    for (let i = 1; i <= 10; i++) await page.mouse.move(start.x - 20 * i, start.y - 4 * i);
    await page.mouse.up();
    await drawn(page);
    const after = await playerState(page);
    const expectedPan = before.pan + (200 * before.fov) / box.height;
    const expectedTilt = before.tilt - (40 * before.fov) / box.height;
    check(Math.abs(after.pan - expectedPan) < 0.5, `dragging left by 200 px should turn to pan ${expectedPan.toFixed(2)}, saw ${after.pan}`);
    check(Math.abs(after.tilt - expectedTilt) < 0.5, `dragging up by 40 px should tilt to ${expectedTilt.toFixed(2)}, saw ${after.tilt}`);
    await expectScene(page, variantOf(0, 0), 'after dragging');

    await page.focus('.vct-player');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('+');
    await drawn(page);
    const keyed = await playerState(page);
    check(keyed.pan < after.pan - 1, `ArrowLeft should turn left: ${after.pan} -> ${keyed.pan}`);
    check(keyed.fov < after.fov, `+ should zoom in: ${after.fov} -> ${keyed.fov}`);
    for (let i = 0; i < 30; i++) await page.click('[data-control="zoom-in"]');
    await drawn(page);
    const zoomed = await playerState(page);
    check(zoomed.fov >= 10 && zoomed.fov < 11, `zooming in stops at 10 degrees, saw ${zoomed.fov}`);
});

test('hotspots are drawn at their bounds, with caption and hint on hover', async ({ context, tours }) => {
    const page = await openTour(context, tours.local);
    const centre = await hotspotCentre(page, HOTSPOTS.link);
    let shot = await screenshot(page);
    check(near(shot.pixel(centre.x, centre.y), ICON_ORANGE, 40), `the link's icon should be at (${centre.x.toFixed(0)},${centre.y.toFixed(0)}), saw ${shot.pixel(centre.x, centre.y)}`);
    // The hotspot covers the screen box of its bounds' corners and edge middles.
    const expected = await hotspotScreenBox(page, HOTSPOTS.link);
    const element = await page.$$eval('.vct-hotspot', (items) => items.map((e) => {
        const r = e.getBoundingClientRect();
        return { x: r.left, y: r.top, width: r.width, height: r.height, caption: e.querySelector('.vct-caption')?.getBoundingClientRect().left, text: e.textContent };
    }));
    const link = element.find((e) => e.text === 'Garden');
    check(link, 'the link hotspot with its caption "Garden" is missing');
    check(['x', 'y', 'width', 'height'].every((k) => Math.abs(link[k] - expected[k]) < 2),
        `the link hotspot should cover ${JSON.stringify(expected)}, covers ${JSON.stringify(link)}`);
    check(link.caption >= link.x + link.width, 'the caption (aligned right) should be right of the picture');

    const hintVisible = () => getComputedStyle(document.querySelector('.vct-hint')).display !== 'none';
    check(!(await page.evaluate(hintVisible)), 'the hint shows before hovering');
    await page.mouse.move(centre.x, centre.y);
    await waitFor(page, () => {
        const img = document.querySelector('.vct-hint img');
        return img && img.complete && img.naturalWidth > 0 && getComputedStyle(document.querySelector('.vct-hint')).display !== 'none';
    }, null, 'hovering the link should show its hint picture');
    const hint = await page.$eval('.vct-hint img', (img) => {
        const r = img.getBoundingClientRect();
        return { x: r.left, y: r.top, width: r.width, height: r.height };
    });
    shot = await screenshot(page);
    // Inside the hint's border the publisher painted its background colour.
    const inside = shot.pixel(hint.x + hint.width - 3, hint.y + hint.height / 2);
    check(near(inside, HINT_BACKGROUND, 20), `the hint picture should show its background colour, saw ${inside}`);
    const box = await viewerBox(page);
    await page.mouse.move(box.x + 5, box.y + box.height - 5);
    await waitFor(page, () => getComputedStyle(document.querySelector('.vct-hint')).display === 'none', null, 'the hint stays after the pointer left');
});

test('the pop-up action shows the picture centred at its size', async ({ context, tours }) => {
    const page = await openTour(context, tours.local);
    const centre = await hotspotCentre(page, HOTSPOTS.popup);
    await page.mouse.click(centre.x, centre.y);
    await waitFor(page, () => {
        const img = document.querySelector('.vct-popup img');
        return img && img.complete && img.naturalWidth > 0;
    }, null, 'the pop-up did not open');
    const popup = await page.$eval('.vct-popup img', (img) => {
        const r = img.getBoundingClientRect();
        return { x: r.left, y: r.top, width: r.width, height: r.height };
    });
    check(popup.width === 400 && popup.height === 300, `the pop-up should show 400x300, shows ${popup.width}x${popup.height}`);
    const player = await page.$eval('.vct-player', (r) => r.getBoundingClientRect().toJSON());
    check(Math.abs(popup.x + popup.width / 2 - (player.left + player.width / 2)) < 2 && Math.abs(popup.y + popup.height / 2 - (player.top + player.height / 2)) < 2, 'the pop-up is not centred');
    const shot = await screenshot(page);
    // The colour chart: 12 bars in the sector colours.
    const bar = shot.pixel(popup.x + popup.width * (0.5 / 12), popup.y + popup.height / 2);
    check(near(bar, sectorColour(0, 0), 30), `the pop-up picture's first bar expected ${sectorColour(0, 0)}, saw ${bar}`);
    await page.click('.vct-popup-close');
    check((await page.$('.vct-popup')) === null, 'the pop-up did not close');
});

test('the address action opens the address in its target', async ({ context, tours }) => {
    await context.route('http://tour-link.invalid/**', (route) => route.fulfill({ status: 200, contentType: 'text/html', body: '<title>welcome</title>' }));
    const page = await openTour(context, tours.local);
    const centre = await hotspotCentre(page, HOTSPOTS.address);
    const opened = context.waitForEvent('page', { timeout: 10000 });
    await page.mouse.click(centre.x, centre.y);
    const popup = await opened.catch(() => null);
    check(popup, 'no new window opened');
    await popup.waitForLoadState();
    check(popup.url() === `http://${HOTSPOTS.address.url}`, `opened ${popup.url()}`);
    await popup.close();
    await context.unroute('http://tour-link.invalid/**');
});

test('a scene link turns, then shows the destination scene at its view', async ({ context, tours }) => {
    const page = await openTour(context, tours.local);
    const centre = await hotspotCentre(page, HOTSPOTS.link);
    await recordStates(page);
    await page.mouse.click(centre.x, centre.y);
    const { dest } = HOTSPOTS.link;
    await waitFor(page, () => document.querySelector('.vct-player').dataset.route === '1', null, 'the destination path was not shown');
    // First the view turned toward the link's source view, still in the first scene.
    const states = await recordedStates(page);
    const leaving = states.findIndex((s) => s.route !== 0);
    const turned = states.slice(0, leaving).some((s) => s.pan > PATHS[0].pan + 1);
    check(turned, `the view did not turn before leaving the scene: pans ${states.slice(0, leaving).map((s) => s.pan)}`);
    await sceneShown(page, 'destination scene');
    const state = await playerState(page);
    check(state.scene === dest.scene, `destination scene ${dest.scene} expected, saw ${state.scene}`);
    check(Math.abs(state.pan - dest.pan) < 0.01 && Math.abs(state.tilt - dest.tilt) < 0.01 && Math.abs(state.fov - dest.fov) < 0.01,
        `destination view ${dest.pan}/${dest.tilt}/${dest.fov} expected, saw ${state.pan}/${state.tilt}/${state.fov}`);
    await expectScene(page, variantOf(1, dest.scene), 'destination scene');
    const hotspots = await page.$$('.vct-hotspot');
    check(hotspots.length === 0, 'the first scene\'s hotspots stayed on');
});

test('walking advances scene by scene, the map marker follows, then the next path', async ({ context, tours }) => {
    const page = await openTour(context, tours.local);
    const map = await page.$eval('.vct-map', (m) => m.classList.contains('vct-open'));
    check(map, 'the map should show at start (isShowMap)');
    const markerAt = () => page.$eval('.vct-marker', (m) => ({ left: parseFloat(m.style.left), top: parseFloat(m.style.top), time: +m.dataset.time, line: +m.dataset.line }));
    const scale = await page.$eval('.vct-map-body canvas', (c, w) => c.width / w, MAP_SIZE.width);
    const first = await markerAt();
    check(first.line === 0 && first.time === 0, `the marker should start at line 0 point 0, is at ${first.line}/${first.time}`);
    check(Math.abs(first.left - PATHS[0].start.x * scale) < 1 && Math.abs(first.top - PATHS[0].start.y * scale) < 1, 'the marker is not on the first key point');
    await recordStates(page);
    await page.click('[data-control="play"]');
    await waitFor(page, () => {
        const d = document.querySelector('.vct-player').dataset;
        return d.route === '1' && +d.scene >= 1;
    }, null, 'the walk did not reach the second scene of the next path', 20000);
    const seen = [];
    const positions = [];
    for (const state of await recordedStates(page)) {
        const key = `${state.route}:${state.scene}`;
        if (seen[seen.length - 1] === key) continue;
        seen.push(key);
        if (state.route === 0) positions.push({ scene: state.scene, marker: state.marker });
    }
    check(seen.slice(0, 6).join(' ') === '0:0 0:1 0:2 0:3 1:0 1:1', `walk order 0:0 0:1 0:2 0:3 1:0 1:1 expected, saw ${seen.join(' ')}`);
    for (const { scene, marker } of positions) {
        check(marker.time === scene, `marker at point ${marker.time} while scene ${scene} shows`);
    }
    const xs = positions.map((p) => p.marker.left);
    check(xs.every((x, i) => i === 0 || x > xs[i - 1] + 5), `the marker should move along the line: ${xs}`);
    const onGarden = await markerAt();
    check(onGarden.line === 1, 'the marker should be on the second line after the first path');
    const walkDecoder = (await playerState(page)).decoder;
    check(walkDecoder === 'webcodecs', `Chromium on 127.0.0.1 should decode the walk with WebCodecs, used ${walkDecoder}`);
    await page.click('[data-control="play"]');
    const paused = await playerState(page);
    // Nothing may happen here: long enough for a few walk steps at this speed.
    await page.waitForTimeout(700);
    const still = await playerState(page);
    check(!still.walking && still.scene === paused.scene && still.route === paused.route,
        `pause did not stop the walk: ${paused.route}:${paused.scene} then ${still.route}:${still.scene}${still.walking ? ', walking' : ''}`);
    await sceneShown(page, 'where the walk was paused');
    await expectScene(page, variantOf(still.route, still.scene), 'where the walk was paused');
});

test('a click on the map jumps to that point', async ({ context, tours }) => {
    const page = await openTour(context, tours.local);
    const canvas = await page.$eval('.vct-map-body canvas', (c) => ({ ...c.getBoundingClientRect().toJSON(), scale: c.width / c.clientWidth }));
    const scale = canvas.width / MAP_SIZE.width;
    const garden = PATHS[1];
    // Key point 4 of the Garden line lies on its straight segment.
    const y = garden.start.y + ((garden.end.y - garden.start.y) * 4) / (garden.variants.length - 1);
    await page.mouse.click(canvas.left + garden.start.x * scale, canvas.top + Math.trunc(y) * scale);
    await waitFor(page, () => document.querySelector('.vct-player').dataset.route === '1', null, 'clicking the Garden line did not jump');
    await sceneShown(page, 'after the map jump');
    const state = await playerState(page);
    check(state.scene === 4, `the click should show Garden scene 4, shows ${state.scene}`);
    check(Math.abs(state.pan - garden.pan) < 0.01 && Math.abs(state.tilt - garden.tilt) < 0.01 && Math.abs(state.fov - garden.fov) < 0.01,
        `a jump to another path opens at its initial view ${garden.pan}/${garden.tilt}/${garden.fov}, saw ${state.pan}/${state.tilt}/${state.fov}`);
    await expectScene(page, variantOf(1, 4), 'after the map jump');
});

test('web tour: scenes read alone by byte range, walking crosses chunks', async ({ context, tours }) => {
    const tour = tours.web;
    tour.log.length = 0;
    const page = await openTour(context, tour);
    await expectScene(page, variantOf(0, 0), 'web tour first scene');
    const size = await page.$eval('.vct-player', (r) => [r.offsetWidth, r.offsetHeight]);
    check(size[0] === 1024 && size[1] === 640, `Gallery player size 1024x640 expected, saw ${size}`);
    const videoReads = tour.log.filter((e) => e.url.endsWith('.flv'));
    check(videoReads.length > 0 && videoReads.every((e) => e.range && e.status === 206), `walk videos should be read by range: ${JSON.stringify(videoReads)}`);
    // Step to the Garden's 7th scene (second chunk) with the scene buttons and the next button.
    await page.click('[data-control="next"]');
    await page.click('[data-control="next"]');
    await page.click('[data-control="next"]');
    await waitFor(page, () => document.querySelector('.vct-player').dataset.scene === '3', null, 'next did not reach Hall scene 4');
    await page.click('[data-control="next"]');
    await waitFor(page, () => document.querySelector('.vct-player').dataset.route === '1', null, 'next did not continue with the Garden');
    await page.click('.vct-chip:nth-child(6)');
    await waitFor(page, () => document.querySelector('.vct-player').dataset.scene === '5', null, 'the scene button did not jump');
    await page.click('[data-control="play"]');
    await waitFor(page, () => document.querySelector('.vct-player').dataset.scene === '7', null, 'walking did not cross into the second chunk', 10000);
    const state = await playerState(page);
    check(state.frame === 1 && state.walk === 2, `Garden scene 8 is frame 1 of the second chunk, saw walk ${state.walk} frame ${state.frame}`);
    await sceneShown(page, 'second chunk');
    await expectScene(page, variantOf(1, 7), 'second chunk');
    // The walk stops by itself one step after the last scene is shown.
    await waitFor(page, () => document.querySelector('.vct-player').dataset.walking === 'false', null, 'walking should stop at the end of the last path');
    const after = await playerState(page);
    check(after.route === 1 && after.scene === 7, `the walk should stop on the Garden's last scene, stopped on ${after.route}:${after.scene}`);
    const marker = await page.$eval('.vct-marker', (m) => +m.dataset.time);
    check(marker === 7, `the marker should be at the Garden's point 7, is at ${marker}`);
    const chunkReads = tour.log.filter((e) => e.url === '/Garden/1.flv');
    check(chunkReads.length > 0 && chunkReads.every((e) => e.status === 206), 'the second chunk was not read by range');
});

// The autoplay tour (fill the window, speed 10) starts its guided tour by itself.
test('autoplay: the guided tour walks every path to the last scene; a key stops it, its control goes on', async ({ context, tours }) => {
    const page = await openTour(context, tours.autoRun);
    await waitFor(page, () => document.querySelector('.vct-player').dataset.guided === 'true', null, 'the guided tour did not start by itself');
    check(await page.evaluate(() => document.querySelector('#sotester').vctPlayer.sound.source === 'Sound/hall.wav'), 'the Hall\'s sound should play on the guided tour');
    await waitFor(page, () => +document.querySelector('.vct-player').dataset.scene >= 1, null, 'the guided tour did not go on to scene 2');
    const panBefore = (await playerState(page)).pan;
    check(panBefore > PATHS[0].pan + 0.5, `the guided tour should pan slowly at a scene: pan ${PATHS[0].pan} -> ${panBefore}`);
    // Stopped while the next scene's tiles come, it stays on the scene on show.
    const release = await holdTiles(page);
    await waitFor(page, () => !!document.querySelector('#sotester').vctPlayer.pending, null, 'the guided tour did not go on to the next scene');
    await page.keyboard.press('Shift');
    await waitFor(page, () => document.querySelector('.vct-player').dataset.guided === 'false', null, 'a key did not stop the guided tour');
    const stopped = await playerState(page);
    release();
    await page.waitForTimeout(1500);
    const later = await playerState(page);
    check(later.route === stopped.route && later.scene === stopped.scene, `the stopped tour went on: ${stopped.route}:${stopped.scene} -> ${later.route}:${later.scene}`);
    await page.click('[data-control="guided"]');
    await waitFor(page, () => document.querySelector('.vct-player').dataset.guided === 'true', null, 'the control did not resume the guided tour');
    await recordStates(page);
    await waitFor(page, () => document.querySelector('.vct-player').dataset.guided === 'false', null, 'the guided tour did not end', 40000);
    const seen = (await recordedStates(page)).map((st) => `${st.route}:${st.scene}`);
    const end = await playerState(page);
    check(end.route === 1 && end.scene === 7, `the guided tour should end on the Garden's last scene, ended on ${end.route}:${end.scene}`);
    const expected = [];
    for (let route = 0; route < 2; route++) for (let scene = 0; scene < PATHS[route].variants.length; scene++) expected.push(`${route}:${scene}`);
    const from = expected.indexOf(`${stopped.route}:${stopped.scene}`);
    check(expected.slice(from).every((k) => seen.includes(k)), `the resumed tour skipped scenes: saw ${[...new Set(seen)].join(' ')}`);
    await sceneShown(page, 'the end of the guided tour');
    await expectScene(page, variantOf(1, 7), 'the end of the guided tour');
});

test('without WebCodecs the browser\'s video element decodes the scenes', async ({ context, tours }) => {
    const page = await newPage(context);
    await page.addInitScript(() => {
        delete window.VideoDecoder;
        delete window.EncodedVideoChunk;
    });
    await openTour(context, tours.old, { page });
    const state = await playerState(page);
    check(state.decoder === 'video-element', `the fallback decoder should be used, saw ${state.decoder}`);
    await expectScene(page, variantOf(0, 0), 'fallback decoder');
    await page.click('[data-control="next"]');
    await waitFor(page, () => document.querySelector('.vct-player').dataset.scene === '1', null, 'next did not show scene 2');
    await sceneShown(page, 'fallback decoder, scene 2');
    await expectScene(page, variantOf(0, 1), 'fallback decoder, scene 2');
});

// A tour without tiles: scenes wider than the player's small copy (2048) are drawn from that
// copy while it is dense enough for the view, and from the full-size picture when zoomed in;
// WebGL 1 holds the picture's planes in other texture formats than WebGL 2.
test('a wide scene is drawn from its small copy, and from the full picture when zoomed in, in WebGL 2 and 1', async ({ context, tours }) => {
    for (const webgl1 of [false, true]) {
        const what = webgl1 ? 'WebGL 1' : 'WebGL 2';
        const page = await newPage(context);
        if (webgl1) {
            await page.addInitScript(() => {
                const original = HTMLCanvasElement.prototype.getContext;
                HTMLCanvasElement.prototype.getContext = function getContext(kind, ...rest) {
                    return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
                };
            });
        }
        await openTour(context, tours.wide, { page });
        const drawnFrom = () => page.evaluate(() => {
            const player = document.querySelector('#sotester').vctPlayer;
            return { width: player.renderer.widthDrawn(player.view), webgl2: player.renderer.webgl2 };
        });
        let from = await drawnFrom();
        check(from.webgl2 === !webgl1, `${what}: the player drew with ${from.webgl2 ? 'WebGL 2' : 'WebGL 1'}`);
        check(from.width === 2048, `${what}: the opening view should be drawn from the 2048-wide copy, was from ${from.width}`);
        await expectScene(page, variantOf(0, 0), `${what}, opening view`);
        await page.evaluate(() => {
            const player = document.querySelector('#sotester').vctPlayer;
            player.setView({ ...player.view, fov: 50 });
        });
        await drawn(page);
        from = await drawnFrom();
        check(from.width === WIDE * SCENE_WIDTH, `${what}: a close view should be drawn from the full picture, was from ${from.width}`);
        await expectScene(page, variantOf(0, 0), `${what}, close view`);
        check((await pageErrors(page)).length === 0, `${what}: errors: ${await pageErrors(page)}`);
        await page.close();
    }
});

// From disk a request for a file fails (with an error in the console): the tiles, which only
// come through their script copies there, are not asked for that way first.
test('a local tour opened from disk plays its first scene from its tiles\' script copies', async ({ context, tours }) => {
    const page = await newPage(context);
    await page.addInitScript(() => {
        window.vctRequested = [];
        const open = XMLHttpRequest.prototype.open;
        XMLHttpRequest.prototype.open = function recorded(method, url, ...rest) {
            window.vctRequested.push(String(url));
            return open.call(this, method, url, ...rest);
        };
    });
    await openTour(context, { url: pathToFileURL(path.join(tours.local.folder, 'Tour.html')).href }, { page });
    const state = await playerState(page);
    check(state.route === 0 && state.scene === 0, `first scene expected, saw ${state.route}:${state.scene}`);
    await waitFor(page, tilesIn, null, 'the first scene\'s tiles did not come from disk');
    await expectScene(page, variantOf(0, 0), 'first scene from disk');
    await page.click('[data-control="next"]');
    await waitFor(page, () => document.querySelector('.vct-player').dataset.scene === '1', null, 'next did not show scene 2 from disk');
    await sceneShown(page, 'second scene from disk');
    await expectScene(page, variantOf(0, 1), 'second scene from disk');
    const pictures = (await page.evaluate(() => window.vctRequested)).filter((url) => /\.jpg$/.test(url));
    check(pictures.length === 0, `pictures were requested before their script copies: ${pictures.slice(0, 3).join(' ')}`);
    check((await pageErrors(page)).length === 0, `errors: ${await pageErrors(page)}`);
});

test('a web tour opened from disk says how to view it', async ({ context, tours }) => {
    const page = await context.newPage();
    await page.goto(pathToFileURL(path.join(tours.web.folder, 'Tour.html')).href);
    await waitFor(page, () => document.body.innerText.includes('web server'), null, 'no explanation on a page opened from disk');
    const text = await page.$eval('#flashcontent', (e) => e.innerText);
    check(text.includes('Open this tour through a web server') && text.includes('http://localhost:8000/Tour.html'), `unclear message: ${text}`);
});

test('the two skins look different', async ({ context, tours }) => {
    const classic = await openTour(context, tours.local);
    const gallery = await openTour(context, tours.web);
    // Just inside the player's top-left corner (the page centres it).
    const frameColour = async (page) => {
        const corner = await page.$eval('.vct-player', (r) => r.getBoundingClientRect().toJSON());
        return (await screenshot(page)).pixel(corner.left + 4, corner.top + 30);
    };
    const dark = await frameColour(classic);
    const light = await frameColour(gallery);
    check(dark.every((c) => c < 80), `the Classic frame should be dark, is ${dark}`);
    check(light.every((c) => c > 200), `the Gallery frame should be light, is ${light}`);
    const box = await viewerBox(gallery);
    check(box.width === 1000 && box.height === 500, `Gallery viewer 1000x500 expected, saw ${box.width}x${box.height}`);
    check(await gallery.$eval('.vct-strip', (s) => !s.hidden && s.children.length === 4), 'Gallery shows a strip of the path\'s 4 scene buttons');
    check(await classic.$eval('.vct-progress', (p) => !p.hidden), 'Classic shows the progress bar');
});

// ---- damaged tours ----

// A copy of a published tour, damaged by `damage(folder)`, served on its own; opened from
// disk when `fromDisk`.
async function damagedCopy(tour, name, damage, fromDisk) {
    const folder = path.join(workDir, `damaged-${name}`);
    fs.rmSync(folder, { recursive: true, force: true });
    fs.cpSync(tour.folder, folder, { recursive: true });
    damage(folder);
    const url = fromDisk ? pathToFileURL(path.join(folder, `${tour.name}.html`)).href : undefined;
    return { name: tour.name, folder, url, server: await serveFolder(folder) };
}

function removeFile(folder, name) {
    fs.rmSync(path.join(folder, name));
    fs.rmSync(path.join(folder, `${name}.js`), { force: true });
}

// The walk video's frames: { offset, end, data } as the player reads them.
function videoFrames(file) {
    return parseFlv(new Uint8Array(fs.readFileSync(file))).frames;
}

// Writes the walk video again with the frame tags `change(tags)` gives, each tag whole.
function rewriteFrames(file, change) {
    const bytes = fs.readFileSync(file);
    const frames = videoFrames(file);
    const tags = frames.map((f) => bytes.subarray(f.offset, f.end));
    fs.writeFileSync(file, Buffer.concat([bytes.subarray(0, frames[0].offset), ...change(tags), bytes.subarray(frames.at(-1).end)]));
    fs.rmSync(`${file}.js`);
}

// A frame tag that keeps the first half of its picture data: still a frame a decoder may take.
function halfFrame(tag) {
    const size = 5 + Math.floor((tag.length - 15 - 5) / 2);
    const header = Buffer.from(tag.subarray(0, 11));
    header.writeUIntBE(size, 1, 3);
    const trailer = Buffer.alloc(4);
    trailer.writeUInt32BE(11 + size);
    return Buffer.concat([header, tag.subarray(11, 11 + size), trailer]);
}

async function clickGardenOnTheMap(page) {
    const canvas = await page.$eval('.vct-map-body canvas', (c) => c.getBoundingClientRect().toJSON());
    const scale = canvas.width / MAP_SIZE.width;
    await page.mouse.click(canvas.left + PATHS[1].start.x * scale, canvas.top + PATHS[1].start.y * scale);
}

// Each case: how the tour is damaged (files, or the browser), where the viewer goes first
// (`before`), what meets the damage (`reach`) and what the message says. The scene on show
// before (`stays`) stays on show; without `reach` the player cannot start at all. `errors`:
// what the browser reports about a damaged file itself. `old`: a copy of the tour without
// tiles, whose scenes at rest come from the walk video as well.
const DAMAGED = [
    {
        name: 'no WebGL',
        browser: () => {
            const original = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function getContext(kind, ...rest) {
                return /webgl/.test(kind) ? null : original.call(this, kind, ...rest);
            };
        },
        message: 'WebGL',
    },
    { name: 'configuration missing', damage: (f) => removeFile(f, 'config.bin'), message: 'config.bin is missing' },
    {
        name: 'a walk meets its missing video',
        damage: (f) => removeFile(f, 'Hall/Hall.flv'),
        reach: (page) => page.click('[data-control="play"]'),
        stays: [0, 0],
        message: 'Hall/Hall.flv is missing',
    },
    {
        name: 'configuration damaged',
        damage: (f) => fs.writeFileSync(path.join(f, 'config.bin'), fs.readFileSync(path.join(f, 'config.bin')).subarray(0, 200)),
        message: 'damaged',
    },
    {
        name: "a later path's video missing",
        old: true,
        damage: (f) => removeFile(f, 'Garden/Garden.flv'),
        before: async (page) => {
            for (let i = 0; i < 3; i++) await page.click('[data-control="next"]');
            await waitFor(page, () => document.querySelector('.vct-player').dataset.shown === '0:3', null, 'Hall scene 4 was not shown');
        },
        reach: (page) => page.click('[data-control="next"]'),
        stays: [0, 3],
        message: 'Garden/Garden.flv is missing',
    },
    {
        name: 'the map leads to a missing video',
        old: true,
        damage: (f) => removeFile(f, 'Garden/Garden.flv'),
        reach: clickGardenOnTheMap,
        stays: [0, 0],
        message: 'Garden/Garden.flv is missing',
    },
    {
        name: 'a truncated video',
        old: true,
        damage: (f) => {
            const file = path.join(f, 'Hall', 'Hall.flv');
            const frames = videoFrames(file);
            fs.truncateSync(file, frames[3].offset + 20);
            fs.rmSync(`${file}.js`);
        },
        before: async (page) => {
            for (let i = 0; i < 2; i++) await page.click('[data-control="next"]');
            await waitFor(page, () => document.querySelector('.vct-player').dataset.shown === '0:2', null, 'Hall scene 3 was not shown');
        },
        reach: (page) => page.click('[data-control="next"]'),
        stays: [0, 2],
        message: 'holds 3 of its 4 scenes',
    },
    {
        name: 'a scene that does not decode',
        old: true,
        damage: (f) => {
            const file = path.join(f, 'Hall', 'Hall.flv');
            const bytes = fs.readFileSync(file);
            const frame = videoFrames(file)[1];
            bytes.fill(0, frame.offset + 16, frame.offset + 16 + frame.data.length);
            fs.writeFileSync(file, bytes);
            fs.rmSync(`${file}.js`);
        },
        reach: (page) => page.click('[data-control="next"]'),
        stays: [0, 0],
        message: 'could not be decoded',
    },
    {
        name: 'scenes out of order',
        old: true,
        damage: (f) => rewriteFrames(path.join(f, 'Hall', 'Hall.flv'), ([a, b, c, ...rest]) => [a, c, b, ...rest]),
        reach: (page) => page.click('[data-control="next"]'),
        stays: [0, 0],
        message: 'Hall/Hall.flv does not match the tour configuration: scene 2',
    },
    {
        name: 'a frame cut to half its picture',
        old: true,
        damage: (f) => rewriteFrames(path.join(f, 'Hall', 'Hall.flv'), ([a, b, ...rest]) => [a, halfFrame(b), ...rest]),
        reach: (page) => page.click('[data-control="next"]'),
        stays: [0, 0],
        message: 'Hall/Hall.flv does not match the tour configuration: scene 2',
    },
    {
        name: "another path's video in its place",
        old: true,
        damage: (f) => {
            fs.copyFileSync(path.join(f, 'Hall', 'Hall.flv'), path.join(f, 'Garden', 'Garden.flv'));
            fs.rmSync(path.join(f, 'Garden', 'Garden.flv.js'));
        },
        reach: clickGardenOnTheMap,
        stays: [0, 0],
        message: 'Garden/Garden.flv does not match the tour configuration: scene 1',
    },
    {
        name: 'the boot script missing',
        damage: (f) => removeFile(f, 'swfObject.js'),
        message: 'swfObject.js is missing from the tour folder',
        errors: /SWFObject is not defined/,
    },
    {
        name: "from disk, the player's script copy missing",
        fromDisk: true,
        damage: (f) => fs.rmSync(path.join(f, 'vctPlayer.swf.js')),
        message: 'vctPlayer.swf.js is missing from the tour folder',
    },
    {
        name: "from disk, the configuration's script copy missing",
        fromDisk: true,
        damage: (f) => fs.rmSync(path.join(f, 'config.bin.js')),
        message: 'config.bin.js is missing from the tour folder',
    },
    {
        name: 'from disk, a script copy cut short',
        fromDisk: true,
        damage: (f) => {
            const copy = path.join(f, 'config.bin.js');
            fs.truncateSync(copy, Math.floor(fs.statSync(copy).size / 2));
        },
        message: 'config.bin.js in the tour folder is damaged',
        errors: /Invalid or unexpected token/,
    },
    {
        name: "from disk, the player's script copy with bad content",
        fromDisk: true,
        damage: (f) => fs.writeFileSync(path.join(f, 'vctPlayer.swf.js'), 'vctTourFile("vctPlayer.swf", "not base64!");\n'),
        message: 'vctPlayer.swf.js in the tour folder is damaged',
    },
];

test('damaged tours: a clear message, no unhandled rejection, never a wrong picture', async ({ context, tours }) => {
    for (const damaged of DAMAGED) {
        const started = Date.now();
        const tour = await damagedCopy(damaged.old ? tours.old : tours.local, damaged.name.replace(/\W+/g, '-'), damaged.damage || (() => {}), damaged.fromDisk);
        try {
            const page = await newPage(context);
            if (damaged.browser) await page.addInitScript(damaged.browser);
            let text;
            if (damaged.reach) {
                await openTour(context, tour, { page });
                if (damaged.before) await damaged.before(page);
                await recordStates(page);
                await damaged.reach(page);
                await waitFor(page, () => !document.querySelector('.vct-notice').hidden, null, `${damaged.name}: no message`);
                text = await page.$eval('.vct-notice', (n) => n.innerText);
                check(await page.$eval('.vct-notice', (n) => n.getBoundingClientRect().height > 20), `${damaged.name}: the message is not visible`);
                await drawn(page);
                const [route, scene] = damaged.stays;
                const states = await recordedStates(page);
                check(states.every((s) => s.route === route && s.scene === scene),
                    `${damaged.name}: the player left ${route}:${scene} for ${states.map((s) => `${s.route}:${s.scene}`).join(' ')}`);
                await sceneShown(page, damaged.name);
                await expectScene(page, variantOf(route, scene), `${damaged.name}, the scene on show`);
            } else {
                await page.goto(tour.url || `${tour.server.url}${tour.name}.html`);
                // The player's message, the boot script's, or the page's own (no plug-in text, no player).
                await waitFor(page, () => {
                    const root = document.querySelector('.vct-player');
                    const boot = document.querySelector('.vct-boot h2');
                    return (root && root.dataset.state === 'error') || (boot && boot.textContent)
                        || !document.querySelector('#flashcontent a, #flashcontent .vct-host');
                }, null, `${damaged.name}: the player did not say it cannot start`);
                text = await page.$eval('#flashcontent', (e) => e.innerText);
            }
            check(text.includes(damaged.message), `${damaged.name}: the message should say "${damaged.message}", says "${text}"`);
            const errors = (await pageErrors(page)).filter((e) => !(damaged.errors && damaged.errors.test(e)));
            check(errors.length === 0, `${damaged.name}: uncaught errors or rejections: ${errors}`);
            await page.close();
        } finally {
            await tour.server.close();
        }
        console.log(`     ${damaged.name}: ok (${Date.now() - started} ms)`);
    }
});

// ---- phones, keyboard, shared addresses ----

test('on a phone-sized page the player fits the width, with touch targets of 44 px and the map closed', async ({ context, tours }) => {
    const page = await newPage(context);
    await page.setViewportSize({ width: 390, height: 844 });
    await openTour(context, tours.local, { page });
    const viewport = await page.$eval('meta[name="viewport"]', (m) => m.content).catch(() => null);
    check(viewport && viewport.includes('width=device-width'), `the page should declare a viewport, has ${viewport}`);
    const player = await page.$eval('.vct-player', (r) => r.getBoundingClientRect().toJSON());
    check(Math.abs(player.width - 390) <= 1 && Math.abs(player.height - 292) <= 1, `the 800 x 600 player should fit 390 px at the same proportions, is ${player.width} x ${player.height}`);
    check(player.left >= 0 && player.right <= 390, 'the player sticks out of the page');
    const small = await page.$$eval('.vct-player button', (buttons) => buttons.filter((b) => b.offsetParent !== null && getComputedStyle(b).visibility !== 'hidden').map((b) => {
        const r = b.getBoundingClientRect();
        return { name: b.dataset.control || b.className, width: r.width, height: r.height };
    }).filter((b) => b.width < 44 || b.height < 44));
    check(small.length === 0, `touch targets under 44 px: ${JSON.stringify(small)}`);
    const inside = await page.$$eval('.vct-controls button', (buttons) => buttons.filter((b) => b.offsetParent !== null).every((b) => {
        const r = b.getBoundingClientRect();
        return r.left >= 0 && r.right <= 390;
    }));
    check(inside, 'a control button lies outside the page');
    check(!(await page.$eval('.vct-map', (m) => m.classList.contains('vct-open'))), 'the map should start closed on a small screen');
    await expectScene(page, variantOf(0, 0), 'first scene on a phone');
    check((await pageErrors(page)).length === 0, `errors: ${await pageErrors(page)}`);
});

test('keyboard: Tab reaches a hotspot named by its caption, Enter runs it; the pop-up keeps the focus', async ({ context, tours }) => {
    const page = await openTour(context, tours.local);
    await hotspotsOn(page);
    const focused = () => page.evaluate(() => {
        const e = document.activeElement;
        return { hotspot: e.classList.contains('vct-hotspot'), label: e.getAttribute('aria-label'), outline: getComputedStyle(e).outlineStyle, dialog: !!e.closest('[role="dialog"]') };
    });
    let now = null;
    for (let i = 0; i < 8 && !(now && now.hotspot); i++) {
        await page.keyboard.press('Tab');
        now = await focused();
    }
    check(now.hotspot, 'Tab did not reach a hotspot');
    check(now.label.startsWith('Garden'), `the first hotspot should be named by its caption "Garden", is "${now.label}"`);
    check(now.outline !== 'none', 'the focused hotspot shows no focus ring');
    await page.keyboard.press('Tab');
    now = await focused();
    check(now.hotspot && now.label.startsWith('Floor plan'), `Tab should go on to "Floor plan", is on "${now.label}"`);
    await page.keyboard.press('Enter');
    await waitFor(page, () => document.querySelector('.vct-popup[role="dialog"] img'), null, 'Enter did not open the pop-up');
    check((await focused()).dialog, 'the pop-up did not take the focus');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    check((await focused()).dialog, 'Tab left the pop-up');
    await page.keyboard.press('Escape');
    check((await page.$('.vct-popup')) === null, 'Escape did not close the pop-up');
    now = await focused();
    check(now.label && now.label.startsWith('Floor plan'), `the focus should return to the hotspot, is on "${now.label}"`);
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Enter');
    await waitFor(page, () => document.querySelector('.vct-player').dataset.route === '1', null, 'Enter on the Garden hotspot did not follow the link');
    // With only the page focused the arrows still turn the view.
    await page.mouse.click(1050, 700);
    check(await page.evaluate(() => document.activeElement === document.body), 'clicking beside the player should leave the page focused');
    const before = await playerState(page);
    await page.keyboard.press('ArrowRight');
    await drawn(page);
    const after = await playerState(page);
    check(after.pan > before.pan + 1, `ArrowRight on the page should turn right: ${before.pan} -> ${after.pan}`);
});

test('a shared address opens its scene and view, and follows the viewer', async ({ context, tours }) => {
    const page = await openTour(context, tours.local, { address: '#path=2&scene=3&pan=40&tilt=-5&fov=70' });
    const state = await playerState(page);
    check(state.route === 1 && state.scene === 2, `path 2 scene 3 expected, saw ${state.route + 1}:${state.scene + 1}`);
    check(Math.abs(state.pan - 40) < 0.01 && Math.abs(state.tilt + 5) < 0.01 && Math.abs(state.fov - 70) < 0.01,
        `view 40/-5/70 expected, saw ${state.pan}/${state.tilt}/${state.fov}`);
    await expectScene(page, variantOf(1, 2), 'the linked scene');
    await page.focus('.vct-player');
    await page.keyboard.press('PageDown');
    await waitFor(page, () => location.hash.startsWith('#path=2&scene=4&'), null, 'the address did not follow the next scene');
    for (let i = 0; i < 5; i++) await page.keyboard.press('ArrowLeft');
    await waitFor(page, () => {
        const pan = Number(new URLSearchParams(location.hash.slice(1)).get('pan'));
        return Math.abs(pan - Number(document.querySelector('.vct-player').dataset.pan)) < 0.1 && pan < 39;
    }, null, 'the address did not follow the view');
    // An address typed in moves the player there.
    await page.evaluate(() => {
        location.hash = '#path=1&scene=2&pan=0&tilt=0&fov=90';
    });
    await waitFor(page, () => document.querySelector('.vct-player').dataset.route === '0' && document.querySelector('.vct-player').dataset.scene === '1', null, 'a new address did not move the player');
    await sceneShown(page, 'the typed address');
    await expectScene(page, variantOf(0, 1), 'the typed address');
});

// A hotspot made in the program's hotspot editor (the dialog's add mode, a library icon, a
// caption and a hint) on the sample project, published by the program.
test('a hotspot made in the hotspot editor shows its icon, caption and hint', async ({ context }) => {
    const folder = path.join(workDir, 'editor');
    fs.rmSync(folder, { recursive: true, force: true });
    fs.mkdirSync(folder, { recursive: true });
    const env = { ...process.env, XDG_DATA_HOME: path.join(folder, 'data') };
    const exec = (program, args) => execFileSync(program, args, { env, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'], timeout: 120000 });
    exec(path.join(programDir, 'vct_sampleproject'), [folder]);
    const projectFile = path.join(folder, 'Sample.vct');
    const withDisplay = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../tests/with-display');
    // The sample's scenes are 2048 x 1024 and open looking at their centre.
    exec(withDisplay, [path.join(programDir, 'vct_hotspotdemo'), 'add', projectFile, 'Arrow Forward', 'To the garden', 'Walk into the garden', '964', '476']);
    const output = publish(programDir, projectFile, path.join(folder, 'out'), 'Tour', false);
    const log = [];
    const tour = { name: 'Tour', folder: output, server: await serveFolder(output, log), log };
    try {
        const page = await openTour(context, tour);
        await hotspotsOn(page);
        const made = await page.$$eval('.vct-hotspot', (items) => items.map((e) => {
            const img = e.querySelector('img');
            const r = (img || e).getBoundingClientRect();
            return { text: e.textContent, icon: img && [img.naturalWidth, img.naturalHeight], x: r.left + r.width / 2, y: r.top + r.height * 0.2 };
        }).find((h) => h.text === 'To the garden'));
        check(made, 'the hotspot with the caption "To the garden" is missing');
        check(made.icon && made.icon[0] === 32 && made.icon[1] === 32, `the hotspot should show the 32 x 32 library icon, shows ${made.icon}`);
        // The top of the badge is its dark outline or white ring, not the panorama's colour.
        const top = (await screenshot(page)).pixel(made.x, made.y);
        check(top.every((c) => c > 200) || top.every((c) => c < 90) || near(top, [40, 150, 60], 60), `the icon is not drawn: ${top}`);
        await page.mouse.move(made.x, made.y + 6);
        await waitFor(page, () => {
            const img = document.querySelector('.vct-hint img');
            return img && img.complete && img.naturalWidth > 0 && getComputedStyle(document.querySelector('.vct-hint')).display !== 'none';
        }, null, 'hovering the hotspot should show its hint');
        check(page.errors.length === 0, `page errors: ${page.errors}`);
    } finally {
        await tour.server.close();
    }
});

// ---- the page, the embed, motion, VR, a lost context, accessibility ----

test('the page fills a desktop window and a phone screen and follows a resize; a skin-sized page is centred', async ({ context, tours }) => {
    const page = await newPage(context);
    const skin = JSON.parse(fs.readFileSync(path.join(programDir, 'Skin', 'Gallery.skin', 'Gallery.swf'), 'utf8'));
    const frame = { width: skin.mainWindow.width - skin.sceneViewer.width, height: skin.mainWindow.height - skin.sceneViewer.height };
    const buttonSize = () => page.$eval('[data-control="next"]', (b) => b.getBoundingClientRect().height);
    let size = null;
    for (const [width, height] of [[1280, 900], [390, 844], [1000, 640]]) {
        await page.setViewportSize({ width, height });
        if (!size) {
            await openTour(context, tours.autoRun, { page });
            // The tour guides itself from the start: a key stops it, so the scene stays.
            await page.keyboard.press('Shift');
            await waitFor(page, () => document.querySelector('.vct-player').dataset.guided === 'false', null, 'a key did not stop the guided tour');
        }
        await waitFor(page, ([w, h]) => {
            const r = document.querySelector('.vct-player').getBoundingClientRect();
            return r.left === 0 && r.top === 0 && r.width === w && r.height === h;
        }, [width, height], `the player should fill ${width} x ${height}`);
        await drawn(page);
        const box = await viewerBox(page);
        check(box.width === width - frame.width && box.height === height - frame.height,
            `${width} x ${height}: the viewer should take all but the skin's frame (${frame.width} x ${frame.height}), is ${box.width} x ${box.height}`);
        const scrolls = await page.evaluate(() => document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth);
        check(!scrolls, `${width} x ${height}: the page scrolls`);
        const now = await buttonSize();
        if (width >= 640) {
            size = size || now;
            check(now === size, `the controls should keep their size: ${size} then ${now}`);
        }
        await expectScene(page, variantOf(+(await playerState(page)).route, (await playerState(page)).scene), `${width} x ${height}`);
    }
    const local = await newPage(context);
    await local.setViewportSize({ width: 1280, height: 900 });
    await openTour(context, tours.local, { page: local });
    const placed = await local.$eval('.vct-player', (r) => r.getBoundingClientRect().toJSON());
    check(placed.width === 800 && placed.height === 600 && placed.left === 240 && placed.top === 150, `the skin-sized player should sit centred, is at ${JSON.stringify(placed)}`);
});

test('the embed snippet beside the tour plays it inside an iframe that allows full screen and the sensors', async ({ context, tours }) => {
    const snippetFile = path.join(tours.autoRun.folder, 'Tour_embed.html');
    check(fs.existsSync(snippetFile), 'publishing wrote no embed snippet');
    const snippet = fs.readFileSync(snippetFile, 'utf8');
    check(/<iframe[^>]*\ssrc="Tour\.html"/.test(snippet) && /\sallowfullscreen[\s>=]/.test(snippet), `the snippet should be an iframe of Tour.html allowing full screen: ${snippet}`);
    for (const feature of ['fullscreen', 'accelerometer', 'gyroscope', 'xr-spatial-tracking']) check(snippet.includes(feature), `the snippet does not allow ${feature}`);
    const page = await newPage(context);
    await page.goto(`${tours.autoRun.server.url}Tour_embed.html`);
    const frame = await (await page.waitForSelector('iframe')).contentFrame();
    await frame.waitForFunction(() => document.querySelector('.vct-player[data-state="ready"][data-shown]:not([data-shown=""])'), null, { timeout: 15000 });
    const inside = await frame.evaluate(() => {
        const r = document.querySelector('.vct-player').getBoundingClientRect();
        return { width: r.width, height: r.height, innerWidth, innerHeight, fullScreen: document.fullscreenEnabled };
    });
    check(inside.width === inside.innerWidth && inside.height === inside.innerHeight, `the player should fill the iframe: ${JSON.stringify(inside)}`);
    check(inside.fullScreen, 'full screen should be allowed inside the iframe');
    check((await pageErrors(page)).length === 0, `errors: ${await pageErrors(page)}`);
});

test('motion: the device\'s orientation turns the view, a drag shifts it, a refusal is said', async ({ context, tours }) => {
    const page = await newPage(context);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    const orient = (alpha, beta, gamma) => cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha, beta, gamma });
    await orient(0, 90, 0);
    await openTour(context, tours.local, { page });
    const start = await playerState(page);
    await page.click('[data-control="motion"]');
    await waitFor(page, () => document.querySelector('[data-control="motion"]').getAttribute('aria-pressed') === 'true', null, 'motion viewing did not turn on');
    // The player takes its first reading as the direction on show: make sure it has one
    // before the device turns (a busy machine may deliver it late).
    await page.evaluate(() => {
        window.vctTestReading = new Promise((resolve) => addEventListener('deviceorientation', () => resolve(), { once: true }));
    });
    await orient(0.1, 90, 0);
    await page.evaluate(() => window.vctTestReading);
    const view = async (alpha, beta, gamma, pan, tilt, what) => {
        await orient(alpha, beta, gamma);
        await waitFor(page, ([p, t]) => {
            const d = document.querySelector('.vct-player').dataset;
            return Math.abs(+d.pan - p) < 0.5 && Math.abs(+d.tilt - t) < 0.5;
        }, [pan, tilt], `${what}: pan ${pan} tilt ${tilt} expected`);
    };
    // The first reading keeps the pan on show; turning right by 30 degrees turns the view so.
    await view(0, 90, 0, start.pan, 0, 'upright');
    await view(330, 90, 0, start.pan + 30, 0, 'turned right');
    await view(330, 120, 0, start.pan + 30, 30, 'leaned back');
    const box = await viewerBox(page);
    await page.mouse.move(box.x + 400, box.y + 200);
    await page.mouse.down();
    await page.mouse.move(box.x + 300, box.y + 200, { steps: 4 });
    await page.mouse.up();
    const shift = (100 * start.fov) / box.height;
    await view(330, 90, 0, start.pan + 30 + shift, 0, 'after a drag of 100 px');
    await page.click('[data-control="motion"]');
    await orient(270, 90, 0);
    await page.waitForTimeout(300);
    check(Math.abs((await playerState(page)).pan - (start.pan + 30 + shift)) < 0.5, 'motion viewing off should leave the view alone');

    const refused = await newPage(context);
    const refusedCdp = await context.newCDPSession(refused);
    await refusedCdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await refused.addInitScript(() => {
        window.DeviceOrientationEvent.requestPermission = async () => 'denied';
    });
    await openTour(context, tours.local, { page: refused });
    await refused.click('[data-control="motion"]');
    await waitFor(refused, () => !document.querySelector('.vct-notice').hidden, null, 'a refused permission said nothing');
    const text = await refused.$eval('.vct-notice', (n) => n.innerText);
    check(/refused/.test(text), `the message should say the permission was refused: ${text}`);
    check(await refused.$eval('[data-control="motion"]', (b) => b.getAttribute('aria-pressed') === 'false'), 'motion viewing should stay off');
});

// Enters VR and checks both eyes show the first scene; returns the starting pan.
async function enterVr(page) {
    const yaw = (await playerState(page)).pan;
    await page.click('[data-control="vr"]');
    await waitFor(page, () => document.querySelector('#sotester').vctPlayer.vr.frames > 3, null, 'the headset frames were not drawn');
    // Each eye looks ahead at the starting pan with a 90 degree view in its half of the canvas.
    const box = await viewerBox(page);
    const eye = { pan: yaw, tilt: 0, fov: 90 };
    const half = box.width / 2;
    const points = samplePoints(eye, half, box.height, variantOf(0, 0), SCENE_HEIGHT, 30);
    const both = [...points, ...points.map((p) => ({ ...p, x: p.x + half }))];
    // The eyes see the same (one pose); the scene's colours but where a disc to select lies over it.
    const seen = await canvasPixels(page, both);
    const unequal = points.filter((p, i) => !near(seen[i], seen[i + points.length], 2));
    const wrong = both.filter((p, i) => !near(seen[i], p.expected, COLOUR_TOLERANCE));
    check(points.length >= 6 && unequal.length === 0, `the two eyes differ at ${unequal.length} of ${points.length} places`);
    check(wrong.length <= both.length / 4, `both eyes should show the scene: ${wrong.length} of ${both.length} samples differ`);
    return yaw;
}

test('VR: Enter VR shows only where immersive VR is offered; both eyes are drawn; a select on a hotspot follows its link', async ({ context, tours }) => {
    const plain = await openTour(context, tours.local);
    await drawn(plain);
    check(await plain.$eval('[data-control="vr"]', (b) => b.hidden), 'Enter VR shows without WebXR');
    const page = await newPage(context);
    await page.addInitScript(fakeXr);
    await openTour(context, tours.local, { page });
    await waitFor(page, () => !document.querySelector('[data-control="vr"]').hidden, null, 'Enter VR did not show');
    const yaw = await enterVr(page);
    // The link hotspot, selected along its direction, leads to the Garden.
    const h = HOTSPOTS.link;
    const lon = ((h.x + h.width / 2 - SCENE_WIDTH / 2) * 360) / SCENE_WIDTH;
    const lat = 90 - ((h.y + h.height / 2) / SCENE_HEIGHT) * 180;
    const r = Math.PI / 180;
    const ours = [Math.cos(lat * r) * Math.sin(lon * r), Math.sin(lat * r), Math.cos(lat * r) * Math.cos(lon * r)];
    // Back from the panorama's frame (turned by the starting pan) to WebXR's.
    const c = Math.cos(yaw * r);
    const s = Math.sin(yaw * r);
    const xr = [ours[0] * c - ours[2] * s, ours[1], -(ours[0] * s + ours[2] * c)];
    await page.evaluate(([x, y, z]) => window.fakeXr.select([x - 0.01, y, z]), xr);
    await waitFor(page, () => document.querySelector('.vct-player').dataset.route === '1', null, 'selecting the hotspot did not follow its link');
    check((await playerState(page)).scene === HOTSPOTS.link.dest.scene, 'the link should lead to its scene');
    // Straight down is the way out.
    await page.evaluate(() => window.fakeXr.select([0, -1, 0]));
    await waitFor(page, () => document.querySelector('.vct-player').dataset.vr === 'false', null, 'selecting the way out did not end the session');
    await sceneShown(page, 'back on the page');
    await expectScene(page, variantOf(1, HOTSPOTS.link.dest.scene), 'back on the page');
    check((await pageErrors(page)).length === 0, `errors: ${await pageErrors(page)}`);
});

// The scene on show comes back from its copy in memory (the whole picture, or the small copy
// of a wide scene and then the whole picture decoded again), or, lost before the copy was
// made, from its walk video read again.
test('a lost WebGL context: the scene comes back when the context does, and the tour goes on', async ({ context, tours }) => {
    const webOld = await oldCopy(tours.web, 'web-old');
    const cases = [
        { tour: tours.local, what: 'the tiles read again', tiles: true },
        { tour: tours.old, what: 'the copy in memory' },
        { tour: tours.wide, what: 'the small copy, then the whole picture', wide: true },
        { tour: webOld, what: 'the video read again', forget: true },
    ];
    for (const c of cases) {
        const page = await openTour(context, c.tour);
        await page.click('[data-control="next"]');
        await waitFor(page, () => document.querySelector('.vct-player').dataset.scene === '1', null, 'next did not show scene 2');
        await sceneShown(page, 'scene 2');
        const requests = c.tour.log.length;
        await page.evaluate((forget) => {
            const player = document.querySelector('#sotester').vctPlayer;
            if (forget) player.renderer.memory = null;
            window.vctLoseContext = player.renderer.gl.getExtension('WEBGL_lose_context');
            window.vctLoseContext.loseContext();
        }, !!c.forget);
        await waitFor(page, () => document.querySelector('.vct-player').dataset.context === 'lost', null, `${c.what}: the player did not notice the lost context`);
        await page.evaluate(() => window.vctLoseContext.restoreContext());
        await sceneShown(page, `${c.what}: the scene after the context came back`);
        const route = (await playerState(page)).route;
        await expectScene(page, variantOf(route, 1), `${c.what}: the scene after the context came back`);
        if (c.forget) check(c.tour.log.slice(requests).some((e) => e.status === 206), `${c.what}: the scene was not read again`);
        if (c.tiles) {
            await waitFor(page, tilesIn, null, `${c.what}: the tiles in view did not come back`);
            check(c.tour.log.slice(requests).some((e) => /\/tiles\/[0-9a-f]+\/\d+\/\d+_\d+\.jpg$/.test(e.url)), `${c.what}: no tile was read again`);
        }
        if (c.wide) {
            await page.evaluate(() => {
                const player = document.querySelector('#sotester').vctPlayer;
                player.setView({ ...player.view, fov: 40 });
            });
            await waitFor(page, (width) => {
                const player = document.querySelector('#sotester').vctPlayer;
                return player.renderer.widthDrawn(player.view) === width;
            }, SCENE_WIDTH * WIDE, `${c.what}: the whole picture did not come back`);
            await drawn(page);
            await expectScene(page, variantOf(route, 1), `${c.what}: zoomed in after the context came back`);
        }
        await page.click('[data-control="next"]');
        await waitFor(page, () => document.querySelector('.vct-player').dataset.scene === '2', null, `${c.what}: next did not work after the context came back`);
        await sceneShown(page, 'scene 3 after the context came back');
        await expectScene(page, variantOf(route, 2), `${c.what}: scene 3 after the context came back`);
        check((await pageErrors(page)).length === 0, `${c.what}: errors: ${await pageErrors(page)}`);
    }
    await webOld.server.close();
});

test('accessibility: no serious axe-core findings; Tab reaches every control and hotspot with a name and a ring; the map works from the keyboard', async ({ context, tours }) => {
    const page = await openTour(context, tours.local);
    await hotspotsOn(page);
    await page.addScriptTag({ path: createRequire(import.meta.url).resolve('axe-core/axe.min.js') });
    const findings = await page.evaluate(async () => (await window.axe.run(document)).violations
        .filter((v) => ['serious', 'critical'].includes(v.impact)).map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
    check(findings.length === 0, `axe-core: ${findings.join('; ')}`);
    const expected = await page.evaluate(() => [...document.querySelectorAll('.vct-player button, .vct-hotspot, .vct-map-body')]
        .filter((e) => e.offsetParent !== null && !e.disabled && getComputedStyle(e).visibility !== 'hidden').length);
    const reached = new Map();
    await page.focus('.vct-player');
    for (let i = 0; i < expected + 4; i++) {
        await page.keyboard.press('Tab');
        const now = await page.evaluate(() => {
            const e = document.activeElement;
            const style = getComputedStyle(e);
            return { key: e.dataset.control || e.getAttribute('aria-label') || e.className, name: e.getAttribute('aria-label') || e.textContent.trim(), ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2, inside: !!e.closest('.vct-player') };
        });
        if (!now.inside) break;
        reached.set(now.key, now);
    }
    const unnamed = [...reached.values()].filter((e) => !e.name || !e.ring);
    check(reached.size >= expected, `Tab reached ${reached.size} of ${expected} controls: ${[...reached.keys()].join(', ')}`);
    check(unnamed.length === 0, `without a name or a focus ring: ${JSON.stringify(unnamed)}`);
    check(reached.has('Map: arrow keys choose a place on a path, Enter goes there'), 'Tab did not reach the map');
    // On the map: down to the Garden's line, two places along it, Enter goes there.
    await page.focus('.vct-map-body');
    for (const key of ['ArrowDown', 'ArrowRight', 'ArrowRight', 'Enter']) await page.keyboard.press(key);
    await waitFor(page, () => document.querySelector('.vct-player').dataset.route === '1' && document.querySelector('.vct-player').dataset.scene === '2', null, 'the map did not go to the Garden\'s third place');
    check((await page.$eval('.vct-map-body .vct-hidden-text', (e) => e.textContent)).includes('Garden'), 'the map did not say where it points');
});

test('reduced motion: a walk step and a scene link are cuts, without a fade or a turn', async ({ context, tours }) => {
    const page = await newPage(context);
    await page.emulateMedia({ reducedMotion: 'reduce' });
    await openTour(context, tours.local, { page });
    await page.evaluate(() => {
        const root = document.querySelector('.vct-player');
        window.vctShown = [];
        new MutationObserver(() => window.vctShown.push(root.dataset.shown)).observe(root, { attributes: true, attributeFilter: ['data-shown'] });
    });
    await page.click('[data-control="next"]');
    await waitFor(page, () => document.querySelector('.vct-player').dataset.shown === '0:1', null, 'next did not show scene 2');
    check(!(await page.evaluate(() => window.vctShown)).includes(''), 'the step faded');
    await page.click('[data-control="previous"]');
    await sceneShown(page, 'back to scene 1');
    await recordStates(page);
    const centre = await hotspotCentre(page, HOTSPOTS.link);
    await page.mouse.click(centre.x, centre.y);
    await waitFor(page, () => document.querySelector('.vct-player').dataset.route === '1', null, 'the link was not followed');
    await sceneShown(page, 'the linked scene');
    const pans = (await recordedStates(page)).map((st) => st.pan);
    check(pans.every((p) => Math.abs(p - pans[0]) < 0.01 || Math.abs(p - HOTSPOTS.link.dest.pan) < 0.01), `the link turned the view on its way: ${pans.join(' ')}`);
});

// ---- tiled scenes ----

// The tiled tour: the local tour with tiles for the Hall's first two scenes, cut from
// 8192 x 4096 pictures of the same panoramas, and for the tour's last scene (the Garden's),
// from 2048 x 1024; the first has a 1-px checker of yellow and blue at the horizon ahead (lon
// and lat within 11.25 degrees of 0), which only the full level resolves: one level down it
// averages to grey. The other scenes have no tiles.
const TILED = { width: 8192, height: 4096, levels: 4 };
const TILED_SCENES = [{ walkLine: 0, time: 0, width: 8192 }, { walkLine: 0, time: 1, width: 8192 }, { walkLine: 1, time: 7, width: 2048 }];
const TILE_URL = /\/tiles\/[0-9a-f]+\/(\d+)\/\d+_\d+\.jpg$/;

function ffmpeg(args) {
    execFileSync('ffmpeg', ['-v', 'error', '-y', ...args], { stdio: ['ignore', 'ignore', 'pipe'] });
}

async function publishTiledTour(local) {
    const root = path.join(workDir, 'tiled');
    const folder = path.join(root, 'Tour');
    fs.rmSync(root, { recursive: true, force: true });
    fs.cpSync(local.folder, folder, { recursive: true });
    const entries = TILED_SCENES.map(({ walkLine, time, width }) => {
        const variant = variantOf(walkLine, time);
        const picture = path.join(root, `pano_${variant}.jpg`);
        execFileSync(path.join(programDir, 'vct_sampledata'), ['--panorama', String(width), String(width / 2), picture, '--variant', String(variant)]);
        if (time === 0) {
            const checker = path.join(root, 'checker.png');
            ffmpeg(['-f', 'lavfi', '-i', 'color=c=black:s=512x256', '-frames:v', '1', '-vf', "format=rgb24,geq=r='255*mod(X+Y,2)':g='255*mod(X+Y,2)':b='255*mod(X+Y+1,2)'", checker]);
            const marked = path.join(root, 'marked.jpg');
            ffmpeg(['-i', picture, '-i', checker, '-filter_complex', `overlay=${TILED.width / 2 - 256}:${TILED.height / 2 - 128}`, '-q:v', '1', marked]);
            fs.renameSync(marked, picture);
        }
        const relative = `Hall/tiles/${variant}/`;
        return { walkLine, time, folder: relative, ...writeTileSet(picture, path.join(folder, relative), { relative }) };
    });
    setTiles(path.join(folder, 'config.bin'), TABLES, entries);
    const log = [];
    return { name: 'Tour', folder, server: await serveFolder(folder, log), log };
}

// The player's report of the tiled scene on show: { level, loaded, visible }, or null.
async function tileState(page) {
    const text = await page.$eval('.vct-player', (root) => root.dataset.tiles || '');
    const match = /^(\d+):(\d+)\/(\d+)$/.exec(text);
    return match ? { level: +match[1], loaded: +match[2], visible: +match[3] } : null;
}

// Whether the player's report of its tiles ("level:loaded/visible") says all in view are in.
const allIn = (tiles) => /^\d+:(\d+)\/\1$/.test(tiles);
const tilesIn = () => /^\d+:(\d+)\/\1$/.test(document.querySelector('.vct-player').dataset.tiles || '');

// Holds back the tiles the page asks for until the returned function lets them come.
async function holdTiles(page) {
    let release;
    const held = new Promise((resolve) => {
        release = resolve;
    });
    await page.route(TILE_URL, async (route) => {
        await held;
        await route.continue();
    });
    return release;
}

// The centre row of the canvas, with the player's report of its tiles at that moment.
async function centreRow(page) {
    return page.$eval('.vct-canvas', centreRowOf);
}

test('tiled: the preview shows at once, then only the tiles in view at the level the view needs; nothing blank meanwhile', async ({ context, tours }) => {
    const page = await newPage(context);
    const release = await holdTiles(page);
    tours.tiled.log.length = 0;
    // The canvas is read beneath the loading window, which may still be fading out.
    await page.goto(`${tours.tiled.server.url}Tour.html`);
    await waitFor(page, () => {
        const root = document.querySelector('.vct-player');
        return !!root && root.dataset.shown === '0:0';
    }, null, 'the first tiled scene was not shown');
    // The preview, and the tiles as they come, show the scene: every sample has its colour.
    const opening = await playerState(page);
    const box = await viewerBox(page);
    const points = samplePoints(opening, box.width, box.height, variantOf(0, 0), SCENE_HEIGHT);
    let checkedWhileComing = 0;
    for (;;) {
        const { pixels, tiles } = await canvasSnapshot(page, points);
        const wrong = points.filter((p, i) => !near(pixels[i], p.expected, COLOUR_TOLERANCE));
        check(wrong.length === 0, `with tiles ${tiles} in, ${wrong.length} of ${points.length} samples differ, e.g. expected ${wrong[0]?.expected} saw ${pixels[points.indexOf(wrong[0])]}`);
        if (allIn(tiles)) break;
        checkedWhileComing++;
        release();
    }
    check(checkedWhileComing > 0, 'the tiles were all in before the scene was first drawn: the preview was not seen');
    const state = await tileState(page);
    check(state.level > 0 && state.level < TILED.levels - 1, `at the opening fov a middle level should be drawn, was level ${state.level}`);
    await expectScene(page, variantOf(0, 0), 'from the tiles');
    const tiles = tours.tiled.log.map((e) => TILE_URL.exec(e.url)).filter(Boolean);
    check(tiles.every((m) => +m[1] === state.level), `tiles of other levels were read: ${tiles.map((m) => m[0]).join(' ')}`);
    check(tiles.length === state.visible, `${state.visible} tiles are in view, ${tiles.length} were read`);
    check(tours.tiled.log.some((e) => e.url === '/Hall/tiles/1/preview.jpg'), 'the preview was not read');
    check((await pageErrors(page)).length === 0, `errors: ${await pageErrors(page)}`);
});

test('tiled: zoomed in with 4096-px textures the full resolution comes, the coarser level shown until it does', async ({ context, tours }) => {
    const page = await newPage(context);
    await page.addInitScript(() => {
        window.vctLargestTexture = 0;
        for (const type of [WebGLRenderingContext, WebGL2RenderingContext]) {
            const getParameter = type.prototype.getParameter;
            type.prototype.getParameter = function limited(name) {
                return name === this.MAX_TEXTURE_SIZE ? 4096 : getParameter.call(this, name);
            };
            const texImage2D = type.prototype.texImage2D;
            type.prototype.texImage2D = function recorded(...args) {
                const size = args.length >= 9 ? Math.max(args[3], args[4]) : Math.max(args[5].width, args[5].height);
                window.vctLargestTexture = Math.max(window.vctLargestTexture, size);
                return texImage2D.apply(this, args);
            };
        }
    });
    await openTour(context, tours.tiled, { page, address: '#path=1&scene=1&pan=0&tilt=0&fov=60' });
    await waitFor(page, tilesIn, null, 'the tiles of the opening view did not come');
    const release = await holdTiles(page);
    await page.evaluate(() => {
        const player = document.querySelector('#sotester').vctPlayer;
        player.setView({ pan: 0, tilt: 0, fov: 10 });
    });
    await drawn(page);
    // The coarser level averages the checker to grey; the full level resolves it (the
    // pixels between two texels are mixed, so not all of them).
    let coarse = 0;
    let coarseSharp = 1;
    let row;
    for (;;) {
        row = await centreRow(page);
        check(row.black < 0.5, `a blank view while the full level came (${Math.round(row.black * 100)} % black)`);
        if (allIn(row.tiles)) break;
        coarseSharp = Math.min(coarseSharp, row.sharp);
        coarse++;
        release();
    }
    const state = await tileState(page);
    check(state.level === TILED.levels - 1, `zoomed in, the full level should be drawn, was level ${state.level}`);
    check(row.sharp > 0.3, `the checker is not resolved: ${Math.round(row.sharp * 100)} % of the centre row is yellow or blue`);
    check(coarse > 0 && coarseSharp < 0.1, `the coarser level was not seen before the full one (${coarse} looks, ${Math.round(coarseSharp * 100)} % resolved)`);
    const largest = await page.evaluate(() => window.vctLargestTexture);
    check(largest > 0 && largest <= 4096, `a texture of ${largest} px was made`);
    check((await pageErrors(page)).length === 0, `errors: ${await pageErrors(page)}`);
});

test('tiled: from disk the tiles come from their script copies', async ({ context, tours }) => {
    const page = await openTour(context, { url: pathToFileURL(path.join(tours.tiled.folder, 'Tour.html')).href });
    await waitFor(page, tilesIn, null, 'the tiles did not come from disk');
    await expectScene(page, variantOf(0, 0), 'from disk');
    check((await tileState(page)).level > 0, 'only the preview and the coarsest level came');
});

test('tiled: a step fades in once the next scene\'s tiles in view are in; a walk goes by the video and its tiles take over where it stops; scenes without tiles come from the video', async ({ context, tours }) => {
    const page = await openTour(context, tours.tiled);
    await waitFor(page, tilesIn, null, 'the tiles of the first scene did not come');
    const release = await holdTiles(page);
    await page.evaluate(() => {
        const root = document.querySelector('.vct-player');
        window.vctSteps = [];
        new MutationObserver(() => window.vctSteps.push({ shown: root.dataset.shown, tiles: root.dataset.tiles }))
            .observe(root, { attributes: true, attributeFilter: ['data-shown', 'data-tiles'] });
    });
    await page.click('[data-control="next"]');
    // While its tiles are held back, scene 1 stays on show.
    await page.waitForTimeout(500);
    await expectScene(page, variantOf(0, 0), 'scene 1 while scene 2\'s tiles come');
    release();
    await waitFor(page, () => document.querySelector('.vct-player').dataset.shown === '0:1', null, 'next did not show scene 2');
    const steps = await page.evaluate(() => window.vctSteps);
    const first = steps.find((st) => st.shown === '0:1');
    const [, loaded, visible] = /^\d+:(\d+)\/(\d+)$/.exec(first.tiles) || [];
    check(loaded !== undefined && loaded === visible, `scene 2 was shown before its tiles were in: ${first.tiles}`);
    check(steps.some((st) => st.shown === ''), 'the step did not fade');
    await expectScene(page, variantOf(0, 1), 'scene 2 from its tiles');
    await page.click('[data-control="next"]');
    await waitFor(page, () => document.querySelector('.vct-player').dataset.shown === '0:2', null, 'next did not show scene 3');
    check((await tileState(page)) === null, 'scene 3 has no tiles');
    await expectScene(page, variantOf(0, 2), 'scene 3 from the walk video');
    // A walk steps from the walk video; where it stops, the scene's tiles take over.
    await page.evaluate(() => {
        window.vctSteps = [];
    });
    await page.click('[data-control="play"]');
    await waitFor(page, () => document.querySelector('.vct-player').dataset.walking === 'false'
        && /^\d+:(\d+)\/\1$/.test(document.querySelector('.vct-player').dataset.tiles || ''), null, 'the tiles of the last scene did not come after the walk', 60000);
    const walked = await page.evaluate(() => window.vctSteps);
    check(walked.some((st) => st.shown === '1:7' && st.tiles === ''), 'the walk did not reach the last scene from its video');
    // The last scene's fade may still be under way when its tiles are in.
    await waitFor(page, () => document.querySelector('.vct-player').dataset.shown === '1:7', null, 'the walk did not end on the last scene');
    await expectScene(page, variantOf(1, 7), 'the last scene from its tiles');
    // A tour published without tiles plays as before.
    const old = await openTour(context, tours.old);
    check((await tileState(old)) === null, 'a tour without tiles reports tiles');
    await expectScene(old, variantOf(0, 0), 'a tour without tiles');
    check((await pageErrors(page)).length === 0, `errors: ${await pageErrors(page)}`);
});

test('tiled: in VR both eyes are drawn from the tiles, with the discs to select over them', async ({ context, tours }) => {
    const page = await newPage(context);
    await page.addInitScript(fakeXr);
    await openTour(context, tours.tiled, { page });
    await waitFor(page, tilesIn, null, 'the tiles did not come');
    await waitFor(page, () => !document.querySelector('[data-control="vr"]').hidden, null, 'Enter VR did not show');
    const yaw = await enterVr(page);
    check(await page.evaluate(() => document.querySelector('#sotester').vctPlayer.renderer.showsTiles), 'in VR the scene is not drawn from its tiles');
    // The disc that steps to the next scene lies ahead, 40 degrees down, in both eyes.
    const box = await viewerBox(page);
    const at = project(yaw, -40, { pan: yaw, tilt: 0, fov: 90 }, box.width / 2, box.height);
    const seen = await canvasPixels(page, [at, { ...at, x: at.x + box.width / 2 }]);
    check(seen.every((rgb) => near(rgb, [51, 204, 77], COLOUR_TOLERANCE)), `the next disc is not drawn over the tiles: ${seen.join(' ')}`);
    check((await pageErrors(page)).length === 0, `errors: ${await pageErrors(page)}`);
});

// ---- run ----

fs.mkdirSync(workDir, { recursive: true });
const tours = {
    local: await publishTour('local', 'Classic', { web: false, autoPlay: false, showMap: true, speed: 4 }),
    web: await publishTour('web', 'Gallery', { web: true, autoPlay: false, showMap: false, speed: 4 }),
    autoRun: await publishTour('autorun', 'Gallery', { web: false, autoPlay: true, showMap: false, speed: 10, pageSize: 'fill', embed: true }),
    wide: await publishTour('wide', 'Classic', { web: false, autoPlay: false, showMap: false, speed: 4 }, WIDE, { old: true }),
};
tours.old = await oldCopy(tours.local, 'old');
tours.tiled = await publishTiledTour(tours.local);
const profile = fs.mkdtempSync(path.join(workDir, 'profile-'));
const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    viewport: { width: 1100, height: 720 },
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
let passed = 0;
let failed = 0;
for (const t of tests) {
    if (only && !t.name.includes(only)) continue;
    const started = Date.now();
    try {
        await t.body({ context, tours });
        passed++;
        console.log(`ok   ${t.name} (${Date.now() - started} ms)`);
    } catch (error) {
        failed++;
        console.log(`FAIL ${t.name}: ${error instanceof Failure ? error.message : error.stack}`);
    }
    for (const page of context.pages()) await page.close();
}
await context.close();
for (const tour of Object.values(tours)) await tour.server.close();
fs.rmSync(profile, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
