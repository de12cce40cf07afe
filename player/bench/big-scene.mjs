// A 32768 x 16384 JPEG scene from publish to play: the program publishes a path of two such
// scenes (the first with a 2-px checker of yellow and blue at the horizon ahead), its peak
// memory and time are measured, and the tour is played from http and from disk in headless
// Chromium limited to 4096-px textures, zoomed in to fov 10 at the horizon: the full level
// must be drawn, with no texture over 4096 px, and the checker resolved (not averaged to
// grey). Prints what it saw and exits with 1 when a check fails.
// Usage: node bench/big-scene.mjs [--program PROGRAM_FOLDER] [--work SCRATCH] [--width 32768]
import { spawn, spawnSync } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { centreRowOf, panoramaColour } from '../test/expect.mjs';
import { PATHS, writeProject } from '../test/fixture.mjs';
import { serveFolder } from '../test/server.mjs';
import { tileLevels } from '../src/player/tile-layout.js';
import { ARGS, CHROMIUM, seconds } from './support.mjs';

const argument = (name, fallback) => {
    const i = process.argv.indexOf(name);
    return i > 0 ? process.argv[i + 1] : fallback;
};
const here = path.dirname(fileURLToPath(import.meta.url));
const programDir = path.resolve(argument('--program', path.join(here, '../../build/bin')));
const workDir = path.resolve(argument('--work', path.join(os.tmpdir(), 'vct-player-big-scene')));
const WIDTH = Number(argument('--width', 32768));
if (!fs.existsSync(path.join(programDir, 'vistacraft'))) {
    console.error(`no program in ${programDir}: build it, or name it with --program PROGRAM_FOLDER`);
    process.exit(2);
}
const HALL = { ...PATHS[0], variants: [1, 2] };
const CHECKER = 1024; // pixels wide, half as high, centred on the horizon ahead
const TEXTURE_LIMIT = 4096;
const VIEWPORT = { width: 1600, height: 1000 };

// The scene of `variant` at WIDTH x WIDTH/2, as the sampler draws it (12 sectors, 6 bands),
// with the checker on the first: written row by row through cjpeg (ffmpeg and the browser's
// canvas refuse pictures this big), never whole in memory.
async function makeScene(samples, variant, withChecker) {
    const file = path.join(samples, `pano_${variant}_${WIDTH / 1024}.jpg`);
    if (fs.existsSync(file)) return;
    const width = WIDTH;
    const height = WIDTH / 2;
    const encoder = spawn('cjpeg', ['-quality', '90', '-outfile', file], { stdio: ['pipe', 'ignore', 'inherit'] });
    const ended = new Promise((resolve) => encoder.on('close', (code, signal) => resolve({ code, signal })));
    const write = async (bytes) => {
        if (!encoder.stdin.write(bytes)) await once(encoder.stdin, 'drain');
    };
    await write(Buffer.from(`P6\n${width} ${height}\n255\n`));
    const bandRows = Array.from({ length: 6 }, (_, band) => {
        const row = Buffer.alloc(width * 3);
        for (let x = 0; x < width; x++) row.set(panoramaColour(Math.floor((x * 12) / width), band, variant), x * 3);
        return row;
    });
    const top = (height - CHECKER / 2) / 2;
    const left = (width - CHECKER) / 2;
    for (let y = 0; y < height; y++) {
        let row = bandRows[Math.floor((y * 6) / height)];
        if (withChecker && y >= top && y < top + CHECKER / 2) {
            row = Buffer.from(row);
            for (let x = 0; x < CHECKER; x++) {
                const on = (Math.floor(x / 2) + Math.floor((y - top) / 2)) % 2 === 1;
                row.set(on ? [255, 255, 0] : [0, 0, 255], (left + x) * 3);
            }
        }
        await write(row);
    }
    encoder.stdin.end();
    const { code, signal } = await ended;
    if (code !== 0) throw new Error(`cjpeg failed (${code ?? signal}) for ${file}`);
}

// Publishes with the program under /usr/bin/time: { folder, peakBytes, ms }; exits when the
// publish fails.
function publishMeasured(project, outputParent) {
    fs.rmSync(outputParent, { recursive: true, force: true });
    fs.mkdirSync(outputParent, { recursive: true });
    const started = Date.now();
    const child = spawnSync('/usr/bin/time', ['-f', 'vct-peak-kB %M', path.join(programDir, 'vistacraft'), '--publish', project, '--output', outputParent, '--name', 'Tour'],
        { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'], timeout: 1800000 });
    const ms = Date.now() - started;
    const peak = /vct-peak-kB (\d+)/.exec(child.stderr || '');
    const folder = path.join(outputParent, 'Tour');
    if (child.status !== 0 || !peak || !fs.existsSync(path.join(folder, 'Tour.html'))) {
        console.error(`publishing failed (status ${child.status}, signal ${child.signal}): ${child.stdout}${child.stderr}`);
        process.exit(1);
    }
    return { folder, peakBytes: Number(peak[1]) * 1024, ms };
}

// Limits textures to TEXTURE_LIMIT and records the largest one made.
function limitTextures(limit) {
    window.vctLargestTexture = 0;
    for (const type of [WebGLRenderingContext, WebGL2RenderingContext]) {
        const getParameter = type.prototype.getParameter;
        type.prototype.getParameter = function limited(name) {
            return name === this.MAX_TEXTURE_SIZE ? limit : getParameter.call(this, name);
        };
        const texImage2D = type.prototype.texImage2D;
        type.prototype.texImage2D = function recorded(...args) {
            const size = args.length >= 9 ? Math.max(args[3], args[4]) : Math.max(args[5].width, args[5].height);
            window.vctLargestTexture = Math.max(window.vctLargestTexture, size);
            return texImage2D.apply(this, args);
        };
    }
}

async function play(browser, url, what, levels) {
    const page = await browser.newPage({ viewport: VIEWPORT });
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.addInitScript(limitTextures, TEXTURE_LIMIT);
    const started = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => document.querySelector('.vct-player')?.dataset.shown === '0:0', null, { timeout: 120000, polling: 50 });
    const shownMs = Date.now() - started;
    await page.evaluate(() => document.querySelector('#sotester').vctPlayer.setView({ pan: 0, tilt: 0, fov: 10 }));
    const zoomed = Date.now();
    await page.waitForFunction((last) => new RegExp(`^${last}:(\\d+)/\\1$`).test(document.querySelector('.vct-player').dataset.tiles || ''), levels - 1, { timeout: 120000, polling: 50 });
    const sharpMs = Date.now() - zoomed;
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const share = (await page.$eval('.vct-canvas', centreRowOf)).sharp;
    const largest = await page.evaluate(() => window.vctLargestTexture);
    const viewerHeight = await page.$eval('.vct-viewer', (v) => v.getBoundingClientRect().height);
    await page.close();
    const ok = share > 0.3 && largest > 0 && largest <= TEXTURE_LIMIT && errors.length === 0;
    console.log(`${what}: first scene on screen ${seconds(shownMs)}, zoomed to fov 10 the full level ${levels - 1} in ${seconds(sharpMs)}; `
        + `checker resolved over ${Math.round(share * 100)} % of the centre row (${(viewerHeight / 10 / (WIDTH / 360)).toFixed(2)} screen px per scene px); `
        + `largest texture ${largest} px${errors.length ? `; errors: ${errors.join('; ')}` : ''} -> ${ok ? 'ok' : 'FAILED'}`);
    return ok;
}

fs.mkdirSync(workDir, { recursive: true });
const folder = path.join(workDir, `scene-${WIDTH}`);
const samples = path.join(folder, 'samples');
fs.mkdirSync(samples, { recursive: true });
let started = Date.now();
for (const [i, variant] of HALL.variants.entries()) await makeScene(samples, variant, i === 0);
console.log(`scenes of ${WIDTH} x ${WIDTH / 2} ready in ${seconds(Date.now() - started)} (${(fs.statSync(path.join(samples, `pano_1_${WIDTH / 1024}.jpg`)).size / 2 ** 20).toFixed(1)} MB each)`);
const project = writeProject(programDir, folder, 'project', 'Classic', { web: false, autoPlay: false, showMap: false, speed: 3, pageSize: 'fill' }, WIDTH / 1024, [HALL]);
const published = publishMeasured(project, path.join(folder, 'out'));
const levels = tileLevels({ width: WIDTH, height: WIDTH / 2, tileSize: 512 }).length;
console.log(`published ${HALL.variants.length} scenes in ${seconds(published.ms)}, peak memory ${(published.peakBytes / 2 ** 30).toFixed(2)} GB (${levels} levels per scene)`);

const browser = await chromium.launch({ executablePath: CHROMIUM, args: ARGS });
const server = await serveFolder(published.folder);
let ok = await play(browser, `${server.url}Tour.html`, 'from http', levels);
ok = (await play(browser, pathToFileURL(path.join(published.folder, 'Tour.html')).href, 'from disk', levels)) && ok;
await server.close();
await browser.close();
console.log(ok ? 'the big scene plays sharp from http and from disk' : 'FAILED');
process.exit(ok ? 0 : 1);
