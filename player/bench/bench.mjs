// Benchmark of the tour player against two open viewers, Pannellum and Photo Sphere Viewer
// (yardsticks only), on the same detailed 8000 x 4000 panoramas, all three in each run, in
// headless Chromium with software WebGL, served with the right content types: first scene
// (and where our player's time went), browser memory after four scenes, frames per second
// while panning (and ours at 2000 x 1000), the next step of a walk from the click the page
// gets, and the scene drawn again after a lost WebGL context (ours only). Prints the
// medians, each ratio beside its goal and whether it is met, and the machine's load (it may
// be shared).
// Usage: node bench/bench.mjs [--program PROGRAM_FOLDER] [--work SCRATCH] [--runs 5] [--width 8000]
// (npm run bench: the program of build/bin)
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import os from 'node:os';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { publish, writeProject } from '../test/fixture.mjs';
import { serveFolder } from '../test/server.mjs';
import { drawPanorama } from './panorama.mjs';
import { ARGS, CHROMIUM, browserMemoryBytes, gb, median, seconds, writePannellumPage } from './support.mjs';

const argument = (name, fallback) => {
    const i = process.argv.indexOf(name);
    return i > 0 ? process.argv[i + 1] : fallback;
};
const here = path.dirname(fileURLToPath(import.meta.url));
const programDir = path.resolve(argument('--program', path.join(here, '../../build/bin')));
const workDir = path.resolve(argument('--work', path.join(os.tmpdir(), 'vct-player-bench')));
const runs = Number(argument('--runs', 5));
const WIDTH = Number(argument('--width', 8000));
const SMALL_WIDTH = 2000;
if (!fs.existsSync(path.join(programDir, 'vistacraft'))) {
    console.error(`no program in ${programDir}: build it, or name it with --program PROGRAM_FOLDER`);
    process.exit(2);
}
const VIEWER = { width: 760, height: 480 };
const SCENES = 4;
const PAN_SECONDS = 5;
const require = createRequire(import.meta.url);

// ---- the tours ----

// A tour of four detailed scenes at `width`, published by the program, and the same
// panoramas as JPEG files with a Pannellum page beside them.
async function makeTour(browser, width) {
    const folder = path.join(workDir, `tour-${width}`);
    const out = path.join(folder, 'out', 'Tour');
    const scale = width / 1024;
    if (!fs.existsSync(path.join(out, 'Tour.html'))) {
        fs.rmSync(folder, { recursive: true, force: true });
        fs.mkdirSync(folder, { recursive: true });
        const project = writeProject(programDir, folder, 'project', 'Classic', { web: false, autoPlay: false, showMap: false, speed: 3 }, scale);
        const page = await browser.newPage();
        const scenes = path.join(folder, 'project', 'Scene', 'Hall');
        for (let i = 0; i < SCENES; i++) {
            fs.writeFileSync(path.join(scenes, `hall${i + 1}.jpg`), await drawPanorama(page, width, width / 2, i + 1));
        }
        await page.close();
        publish(programDir, project, path.join(folder, 'out'), 'Tour', false);
        for (let i = 0; i < SCENES; i++) fs.copyFileSync(path.join(scenes, `hall${i + 1}.jpg`), path.join(out, `pano${i + 1}.jpg`));
    }
    // A tour made by an earlier run gets the player files the program has now, as publishing copies them.
    for (const file of ['vctPlayer.swf', 'swfObject.js']) fs.copyFileSync(path.join(programDir, 'Resource', file), path.join(out, file));
    writePannellumPage(out, pannellumScenes(), VIEWER);
    writePhotoSphereViewerPage(out);
    return { folder: out, server: await serveFolder(out) };
}

function pannellumScenes() {
    const scenes = {};
    for (let i = 1; i <= SCENES; i++) scenes[`s${i}`] = { type: 'equirectangular', panorama: `pano${i}.jpg`, hfov: 90, yaw: 30 };
    return scenes;
}

// The viewer as an ES module with three.js beside it, found through an import map.
function writePhotoSphereViewerPage(folder) {
    const viewer = path.dirname(require.resolve('@photo-sphere-viewer/core'));
    const three = path.dirname(require.resolve('three'));
    fs.mkdirSync(path.join(folder, 'psv'), { recursive: true });
    for (const file of ['index.module.js', 'index.css']) fs.copyFileSync(path.join(viewer, file), path.join(folder, 'psv', file));
    for (const file of ['three.module.js', 'three.core.js']) fs.copyFileSync(path.join(three, file), path.join(folder, 'psv', file));
    fs.writeFileSync(path.join(folder, 'psv.html'), `<!DOCTYPE html>
<html><head><meta charset="utf-8"><link rel="stylesheet" href="psv/index.css">
<script type="importmap">{ "imports": { "three": "./psv/three.module.js", "@photo-sphere-viewer/core": "./psv/index.module.js" } }</script></head>
<body style="margin:0"><div id="pano" style="width:${VIEWER.width}px;height:${VIEWER.height}px"></div>
<script type="module">
import { Viewer } from '@photo-sphere-viewer/core';
window.benchLoads = [];
window.viewer = new Viewer({ container: 'pano', panorama: 'pano1.jpg', defaultYaw: '30deg', navbar: false });
viewer.addEventListener('ready', () => benchLoads.push(performance.now()), { once: true });
window.loadScene = (n) => viewer.setPanorama(\`pano\${n}.jpg\`, { transition: false, showLoader: false }).then(() => benchLoads.push(performance.now()));
</script></body></html>
`);
}

// ---- measuring ----

async function settle(page, ms = 1500) {
    await page.waitForTimeout(ms);
}

// Frames drawn per second while the view turns a little every frame.
async function panRate(page, turn) {
    return page.evaluate(async ({ seconds, turn }) => {
        const step = new Function('yaw', turn);
        let frames = 0;
        let yaw = 0;
        const start = performance.now();
        await new Promise((resolve) => {
            const tick = (now) => {
                if (now - start >= seconds * 1000) {
                    resolve();
                    return;
                }
                yaw += 0.5;
                step(yaw);
                frames++;
                requestAnimationFrame(tick);
            };
            requestAnimationFrame(tick);
        });
        return frames / ((performance.now() - start) / 1000);
    }, { seconds: PAN_SECONDS, turn });
}

const OUR_PAN = 'const p = document.querySelector("#sotester").vctPlayer; p.setView({ ...p.view, pan: 30 + yaw });';
// How each peer's page is driven: its page, a turn of the view and the loading of scene n.
const PEERS = {
    Pannellum: { page: 'pannellum.html', pan: 'viewer.setYaw(30 + yaw, false);', load: (n) => viewer.loadScene(`s${n}`) },
    'Photo Sphere Viewer': { page: 'psv.html', pan: 'viewer.rotate({ yaw: (30 + yaw) * Math.PI / 180, pitch: 0 });', load: (n) => loadScene(n) },
};

// Marks when the player first draws each scene, and when the viewer last clicked a control.
function watchPlayer() {
    window.benchTimes = { shown: {} };
    new MutationObserver(() => {
        const root = document.querySelector('.vct-player');
        const shown = root && root.dataset.shown;
        if (!shown) return;
        if (!window.benchTimes.first) window.benchTimes.first = performance.now();
        if (!window.benchTimes.shown[shown]) window.benchTimes.shown[shown] = performance.now();
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-shown'] });
    document.addEventListener('click', () => {
        window.benchTimes.click = performance.now();
    }, true);
}

// Where the first scene's time went: the player's own measures (read, decode, upload), from
// the page's start.
const phases = (page) => page.evaluate(() => {
    const seen = new Set();
    return performance.getEntriesByType('measure').filter((m) => m.name.startsWith('vct ') && !seen.has(m.name) && seen.add(m.name))
        .map((m) => `${m.name.slice(4)} ${(m.startTime / 1000).toFixed(2)}+${(m.duration / 1000).toFixed(2)}`).join(', ');
});

// From a lost WebGL context given back to the scene on show drawn again (its picture decoded
// again from the walk video held in memory).
function restoreTime(page) {
    return page.evaluate(async () => {
        const player = document.querySelector('#sotester').vctPlayer;
        const lose = player.renderer.gl.getExtension('WEBGL_lose_context');
        const root = document.querySelector('.vct-player');
        const until = (done) => new Promise((resolve) => {
            const look = () => (done() ? resolve() : requestAnimationFrame(look));
            look();
        });
        lose.loseContext();
        await until(() => root.dataset.context === 'lost');
        const start = performance.now();
        lose.restoreContext();
        await until(() => root.dataset.shown !== '');
        return performance.now() - start;
    });
}

async function runOurs(tour, small) {
    const browser = await chromium.launch({ executablePath: CHROMIUM, args: ARGS });
    const page = await browser.newPage({ viewport: { width: 1000, height: 700 } });
    await page.addInitScript(watchPlayer);
    await page.goto(`${tour.server.url}Tour.html`);
    await page.waitForFunction(() => window.benchTimes && window.benchTimes.first, null, { timeout: 120000, polling: 20 });
    const result = { first: await page.evaluate(() => window.benchTimes.first), phases: await phases(page) };
    // The next scene is decoded and uploaded while this one is on show.
    await page.waitForFunction(() => document.querySelector('#sotester').vctPlayer.renderer.isPrepared('0:1'), null, { timeout: 60000, polling: 50 });
    // From the click, as the page gets it, to the scene drawn fully faded in.
    await page.click('[data-control="next"]');
    await page.waitForFunction(() => window.benchTimes.shown['0:1'], null, { timeout: 60000, polling: 10 });
    result.step = await page.evaluate(() => window.benchTimes.shown['0:1'] - window.benchTimes.click);
    result.pan = await panRate(page, OUR_PAN);
    for (let scene = 2; scene < SCENES; scene++) {
        await page.click('[data-control="next"]');
        await page.waitForFunction((s) => document.querySelector('.vct-player').dataset.shown === `0:${s}`, scene, { timeout: 60000, polling: 20 });
    }
    await settle(page);
    result.memory = browserMemoryBytes();
    result.restore = await restoreTime(page);
    if (small) {
        const smallPage = await browser.newPage({ viewport: { width: 1000, height: 700 } });
        await smallPage.goto(`${small.server.url}Tour.html`);
        await smallPage.waitForFunction(() => document.querySelector('.vct-player')?.dataset.shown === '0:0', null, { timeout: 60000, polling: 20 });
        await settle(smallPage, 500);
        await page.close();
        result.smallPan = await panRate(smallPage, OUR_PAN);
    }
    await browser.close();
    return result;
}

async function runPeer(tour, peer) {
    const browser = await chromium.launch({ executablePath: CHROMIUM, args: ARGS });
    const page = await browser.newPage({ viewport: { width: 1000, height: 700 } });
    const failures = [];
    page.on('pageerror', (error) => failures.push(error.message));
    await page.goto(`${tour.server.url}${peer.page}`);
    await page.waitForFunction(() => window.benchLoads && window.benchLoads.length === 1, null, { timeout: 120000, polling: 20 })
        .catch((error) => { throw new Error(`${peer.page}: ${failures.join('; ') || error.message}`); });
    const result = { first: await page.evaluate(() => window.benchLoads[0]) };
    await settle(page, 500);
    result.pan = await panRate(page, peer.pan);
    for (let scene = 2; scene <= SCENES; scene++) {
        await page.evaluate(peer.load, scene);
        await page.waitForFunction((n) => window.benchLoads.length === n, scene, { timeout: 120000, polling: 20 });
    }
    await settle(page);
    result.memory = browserMemoryBytes();
    await browser.close();
    return result;
}

// ---- report ----

fs.mkdirSync(workDir, { recursive: true });
const maker = await chromium.launch({ executablePath: CHROMIUM, args: ARGS });
const big = await makeTour(maker, WIDTH);
const small = await makeTour(maker, SMALL_WIDTH);
await maker.close();

const ours = [];
const peers = Object.fromEntries(Object.keys(PEERS).map((name) => [name, []]));
for (let run = 1; run <= runs; run++) {
    const o = await runOurs(big, small);
    ours.push(o);
    const line = [`ours first ${seconds(o.first)} (${o.phases}), step ${seconds(o.step)}, back after a lost context ${seconds(o.restore)}, pan ${o.pan.toFixed(1)} fps (${SMALL_WIDTH}: ${o.smallPan.toFixed(1)}), memory ${gb(o.memory)}`];
    for (const [name, peer] of Object.entries(PEERS)) {
        const t = await runPeer(big, peer);
        peers[name].push(t);
        line.push(`${name} first ${seconds(t.first)}, pan ${t.pan.toFixed(1)} fps, memory ${gb(t.memory)}`);
    }
    // The machine may be shared: its load stands beside the figures.
    console.log(`run ${run} (load ${os.loadavg()[0].toFixed(1)}): ${line.join('; ')}`);
}
await big.server.close();
await small.server.close();

const m = (list, key) => median(list.map((r) => r[key]));
const o = { first: m(ours, 'first'), step: m(ours, 'step'), restore: m(ours, 'restore'), pan: m(ours, 'pan'), smallPan: m(ours, 'smallPan'), memory: m(ours, 'memory') };
let missed = 0;
// A ratio beside its goal, and plainly whether it is met.
const judged = (value, goal, higherIsBetter = false) => {
    const met = Number.isFinite(value) && (higherIsBetter ? value >= goal : value <= goal);
    if (!met) missed++;
    return `${value.toFixed(2)} | ${higherIsBetter ? '>=' : '<='} ${goal} | ${met ? 'met' : 'NOT MET'}`;
};
console.log(`\nMedians of ${runs} runs, ${WIDTH} x ${WIDTH / 2} JPEG scenes, ${VIEWER.width} x ${VIEWER.height} view, headless Chromium, software WebGL, load ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
console.log('| Measured | Ours | Peer | Peer\'s | Ratio ours / peer | Goal | Verdict |');
console.log('|---|---|---|---|---|---|---|');
for (const [name, list] of Object.entries(peers)) {
    const t = { first: m(list, 'first'), pan: m(list, 'pan'), memory: m(list, 'memory') };
    console.log(`| first scene drawn | ${seconds(o.first)} | ${name} | ${seconds(t.first)} | ${judged(o.first / t.first, 1.0)} |`);
    console.log(`| browser memory after ${SCENES} scenes | ${gb(o.memory)} | ${name} | ${gb(t.memory)} | ${judged(o.memory / t.memory, 1.0)} |`);
    console.log(`| panning, frames per second | ${o.pan.toFixed(1)} | ${name} | ${t.pan.toFixed(1)} | ${judged(o.pan / t.pan, 1.0, true)} |`);
}
console.log(`| next scene of a walk (prepared), over the ${seconds(380)} fade | ${seconds(o.step)} | - | - | ${judged(o.step / 380, 1.5)} |`);
console.log(`| scene drawn again after a lost WebGL context, s | ${seconds(o.restore)} | - | - | ${judged(o.restore / 1000, 2)} |`);
console.log(`(ours panning at ${SMALL_WIDTH} x ${SMALL_WIDTH / 2}: ${o.smallPan.toFixed(1)} frames per second)`);
console.log(missed ? `GOALS NOT MET: ${missed}` : 'every goal met');
