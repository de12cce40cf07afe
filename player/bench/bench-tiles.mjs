// Benchmark of the player on a tour of big scenes: eight detailed 16384 x 8192 panoramas
// published by the program (with their tiles), in headless Chromium with software WebGL,
// beside Pannellum (a yardstick only) showing the same scenes scaled to 8192 x 4096, each as
// one equirectangular picture (the most it takes without a tiling tool). Measures the
// preview on screen after the page's scripts ran, the first sharp view at the opening fov
// (ours: every tile in view at the level the view needs; Pannellum: its scene loaded), and
// the browser's memory after visiting the eight scenes. Prints the medians, each figure
// beside its goal and whether it is met, and the machine's load (it may be shared).
// Usage: node bench/bench-tiles.mjs [--program PROGRAM_FOLDER] [--work SCRATCH] [--runs 3]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { PATHS, publish, writeProject } from '../test/fixture.mjs';
import { serveFolder } from '../test/server.mjs';
import { drawPanorama } from './panorama.mjs';
import { ARGS, CHROMIUM, browserMemoryBytes, gb, median, seconds, writePannellumPage } from './support.mjs';

const argument = (name, fallback) => {
    const i = process.argv.indexOf(name);
    return i > 0 ? process.argv[i + 1] : fallback;
};
const here = path.dirname(fileURLToPath(import.meta.url));
const programDir = path.resolve(argument('--program', path.join(here, '../../build/bin')));
const workDir = path.resolve(argument('--work', path.join(os.tmpdir(), 'vct-player-bench-tiles')));
const runs = Number(argument('--runs', 3));
if (!fs.existsSync(path.join(programDir, 'vistacraft'))) {
    console.error(`no program in ${programDir}: build it, or name it with --program PROGRAM_FOLDER`);
    process.exit(2);
}
const WIDTH = 16384;
const PEER_WIDTH = 8192;
// The Garden: eight scenes, opening at pan -20, tilt 12, fov 75 (the fov is vertical).
const GARDEN = PATHS[1];
const SCENES = GARDEN.variants.length;
const VIEWER = { width: 760, height: 480 };
const PREVIEW_GOAL_MS = 1000;
const TIMEOUT = 300000;

// ---- the tours ----

// The Garden at 16384 x 8192 published by the program, and beside it the same panoramas at
// 8192 x 4096 with a Pannellum page. Made once per work folder.
async function makeTour() {
    const folder = path.join(workDir, 'tour');
    const out = path.join(folder, 'out', 'Tour');
    if (!fs.existsSync(path.join(out, 'Tour.html'))) {
        // The pictures of an earlier try are kept: they take minutes to draw.
        fs.rmSync(path.join(folder, 'out'), { recursive: true, force: true });
        const samples = path.join(folder, 'samples');
        fs.mkdirSync(samples, { recursive: true });
        const browser = await chromium.launch({ executablePath: CHROMIUM, args: ARGS });
        const page = await browser.newPage();
        for (const variant of GARDEN.variants) {
            const file = path.join(samples, `pano_${variant}_${WIDTH / 1024}.jpg`);
            if (!fs.existsSync(file)) fs.writeFileSync(file, await drawPanorama(page, WIDTH, WIDTH / 2, variant));
        }
        await browser.close();
        const project = writeProject(programDir, folder, 'project', 'Classic', { web: false, autoPlay: false, showMap: false, speed: 3 }, WIDTH / 1024, [GARDEN]);
        const started = Date.now();
        publish(programDir, project, path.join(folder, 'out'), 'Tour', false, 1800000);
        console.log(`published ${SCENES} scenes of ${WIDTH} x ${WIDTH / 2} in ${seconds(Date.now() - started)}`);
        GARDEN.variants.forEach((variant, i) => {
            execFileSync('ffmpeg', ['-v', 'error', '-y', '-i', path.join(samples, `pano_${variant}_${WIDTH / 1024}.jpg`),
                '-vf', `scale=${PEER_WIDTH}:${PEER_WIDTH / 2}:flags=area`, '-q:v', '2', path.join(out, `pano${i + 1}.jpg`)]);
        });
    }
    // A tour made by an earlier run gets the player files the program has now, as publishing copies them.
    for (const file of ['vctPlayer.swf', 'swfObject.js']) fs.copyFileSync(path.join(programDir, 'Resource', file), path.join(out, file));
    writePannellumPage(out, pannellumScenes(), VIEWER);
    return { folder: out, server: await serveFolder(out) };
}

// Pannellum at the Garden's opening view: the same vertical fov over the viewer's width.
function pannellumScenes() {
    const half = (GARDEN.fov / 2) * (Math.PI / 180);
    const hfov = (2 * Math.atan(Math.tan(half) * (VIEWER.width / VIEWER.height)) * 180) / Math.PI;
    const scenes = {};
    for (let i = 1; i <= SCENES; i++) scenes[`s${i}`] = { type: 'equirectangular', panorama: `pano${i}.jpg`, hfov, yaw: GARDEN.pan, pitch: GARDEN.tilt };
    return scenes;
}

// ---- measuring ----

// Marks when the player first draws a scene (its preview, for a tiled scene) and each time
// a scene's tiles in view are all in, with their level (a coarser level may be all in
// before the one the view needs).
function watchPlayer() {
    window.benchTimes = { sharp: {} };
    new MutationObserver(() => {
        const root = document.querySelector('.vct-player');
        const { shown, tiles } = root ? root.dataset : {};
        if (!shown) return;
        if (!window.benchTimes.preview) window.benchTimes.preview = performance.now();
        if (/^\d+:(\d+)\/\1$/.test(tiles || '')) {
            (window.benchTimes.sharp[shown] = window.benchTimes.sharp[shown] || []).push({ at: performance.now(), level: Number(tiles.split(':')[0]) });
        }
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-shown', 'data-tiles'] });
}

// The first time the tiles in view of `key` were all in at the level the view settles on.
async function sharpAt(page, key) {
    await page.waitForFunction((k) => window.benchTimes.sharp[k], key, { timeout: TIMEOUT, polling: 20 });
    await page.waitForTimeout(1500);
    return page.evaluate((k) => {
        const level = Number(document.querySelector('.vct-player').dataset.tiles.split(':')[0]);
        return window.benchTimes.sharp[k].find((s) => s.level >= level);
    }, key);
}

// When the page's own scripts had run (the document parsed, its deferred scripts done).
const scriptsRan = (page) => page.evaluate(() => performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd);

async function runOurs(tour) {
    const browser = await chromium.launch({ executablePath: CHROMIUM, args: ARGS });
    const page = await browser.newPage({ viewport: { width: 1000, height: 700 } });
    await page.addInitScript(watchPlayer);
    await page.goto(`${tour.server.url}Tour.html`);
    const sharp = await sharpAt(page, '0:0');
    const preview = await page.evaluate(() => window.benchTimes.preview);
    const result = { preview: preview - (await scriptsRan(page)), sharp: sharp.at, level: sharp.level };
    for (let scene = 1; scene < SCENES; scene++) {
        await page.click('[data-control="next"]');
        await page.waitForFunction((key) => window.benchTimes.sharp[key], `0:${scene}`, { timeout: TIMEOUT, polling: 20 });
    }
    await page.waitForTimeout(1500);
    result.memory = browserMemoryBytes();
    await browser.close();
    return result;
}

async function runPannellum(tour) {
    const browser = await chromium.launch({ executablePath: CHROMIUM, args: ARGS });
    const page = await browser.newPage({ viewport: { width: 1000, height: 700 } });
    const failures = [];
    page.on('pageerror', (error) => failures.push(error.message));
    await page.goto(`${tour.server.url}pannellum.html`);
    await page.waitForFunction(() => window.benchLoads && window.benchLoads.length === 1, null, { timeout: TIMEOUT, polling: 20 })
        .catch((error) => { throw new Error(`pannellum.html: ${failures.join('; ') || error.message}`); });
    const result = { sharp: await page.evaluate(() => window.benchLoads[0]) };
    for (let scene = 2; scene <= SCENES; scene++) {
        await page.evaluate((n) => viewer.loadScene(`s${n}`), scene);
        await page.waitForFunction((n) => window.benchLoads.length === n, scene, { timeout: TIMEOUT, polling: 20 });
    }
    await page.waitForTimeout(1500);
    result.memory = browserMemoryBytes();
    await browser.close();
    return result;
}

// ---- report ----

fs.mkdirSync(workDir, { recursive: true });
const tour = await makeTour();
const ours = [];
const peer = [];
for (let run = 1; run <= runs; run++) {
    const o = await runOurs(tour);
    const p = await runPannellum(tour);
    ours.push(o);
    peer.push(p);
    console.log(`run ${run} (load ${os.loadavg()[0].toFixed(1)}): ours preview ${seconds(o.preview)} after the scripts ran, sharp ${seconds(o.sharp)} (level ${o.level}), memory ${gb(o.memory)}; `
        + `Pannellum sharp ${seconds(p.sharp)}, memory ${gb(p.memory)}`);
}
await tour.server.close();

const m = (list, key) => median(list.map((r) => r[key]));
let missed = 0;
const judged = (value, goal, unit = '') => {
    const met = Number.isFinite(value) && value <= goal;
    if (!met) missed++;
    return `${value.toFixed(2)}${unit} | <= ${goal}${unit} | ${met ? 'met' : 'NOT MET'}`;
};
const o = { preview: m(ours, 'preview'), sharp: m(ours, 'sharp'), memory: m(ours, 'memory') };
const p = { sharp: m(peer, 'sharp'), memory: m(peer, 'memory') };
console.log(`\nMedians of ${runs} runs: ours ${WIDTH} x ${WIDTH / 2} tiled scenes, Pannellum the same at ${PEER_WIDTH} x ${PEER_WIDTH / 2}, ${VIEWER.width} x ${VIEWER.height} view, headless Chromium, software WebGL, load ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
console.log('| Measured | Ours | Pannellum | Figure | Goal | Verdict |');
console.log('|---|---|---|---|---|---|');
console.log(`| preview on screen after the page's scripts ran, s | ${seconds(o.preview)} | - | ${judged(o.preview / 1000, PREVIEW_GOAL_MS / 1000, ' s')} |`);
console.log(`| first sharp view at the opening fov, ratio ours / Pannellum | ${seconds(o.sharp)} | ${seconds(p.sharp)} | ${judged(o.sharp / p.sharp, 1.0)} |`);
console.log(`| browser memory after ${SCENES} scenes, ratio ours / Pannellum | ${gb(o.memory)} | ${gb(p.memory)} | ${judged(o.memory / p.memory, 1.0)} |`);
console.log(missed ? `GOALS NOT MET: ${missed}` : 'every goal met');
