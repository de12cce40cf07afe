// Writes the documentation pictures of the player in both skins (docs/player-*.png) from
// tours the program publishes. Usage: node screenshots.mjs --program PROGRAM_FOLDER --work SCRATCH
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { HOTSPOTS, SCENE_HEIGHT, SCENE_WIDTH, publish, writeProject } from './fixture.mjs';
import { project } from './expect.mjs';
import { serveFolder } from './server.mjs';
import { fakeXr } from './fake-xr.mjs';

const argument = (name) => process.argv[process.argv.indexOf(name) + 1];
const programDir = argument('--program');
const workDir = argument('--work');
const docs = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../docs');
const SIZE_FACTOR = 2;

// `clip`: a part of the page to picture instead of the player; `viewport`: the page's size;
// `page`: the file to open (the tour's page by default); `init`: a script run before the page's.
async function shoot(context, skin, settings, prepare, file, { viewport, clip, page: pageFile = 'Tour.html', init, whole } = {}) {
    const folder = path.join(workDir, `shot-${skin}`);
    fs.rmSync(folder, { recursive: true, force: true });
    const vct = writeProject(programDir, folder, 'project', skin, settings, SIZE_FACTOR);
    const out = publish(programDir, vct, path.join(folder, 'out'), 'Tour', settings.web);
    const server = await serveFolder(out);
    const page = await context.newPage();
    if (viewport) await page.setViewportSize(viewport);
    if (init) await page.addInitScript(init);
    await page.goto(`${server.url}${pageFile}`);
    const frame = pageFile === 'Tour.html' ? page : await (await page.waitForSelector('iframe')).contentFrame();
    await frame.waitForSelector('.vct-player[data-state="ready"]', { timeout: 30000 });
    await page.waitForTimeout(600);
    await prepare(page);
    await page.waitForTimeout(700);
    if (whole) await page.screenshot({ path: path.join(docs, file) });
    else if (clip) await page.screenshot({ path: path.join(docs, file), clip });
    else await (await page.$('.vct-player')).screenshot({ path: path.join(docs, file) });
    await page.close();
    await server.close();
    console.log(`wrote docs/${file}`);
}

async function hover(page, bounds) {
    const state = await page.$eval('.vct-player', (r) => ({ pan: +r.dataset.pan, tilt: +r.dataset.tilt, fov: +r.dataset.fov }));
    const box = await page.$eval('.vct-viewer', (v) => v.getBoundingClientRect().toJSON());
    const lon = (bounds.x + bounds.width / 2 - SCENE_WIDTH / 2) * 360 / SCENE_WIDTH;
    const lat = 90 - ((bounds.y + bounds.height / 2) / SCENE_HEIGHT) * 180;
    const p = project(lon, lat, state, box.width, box.height);
    await page.mouse.move(box.left + p.x, box.top + p.y);
}

fs.mkdirSync(docs, { recursive: true });
const profile = fs.mkdtempSync(path.join(workDir, 'profile-'));
const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    viewport: { width: 1200, height: 800 },
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
await shoot(context, 'Classic', { web: false, autoPlay: false, showMap: true, speed: 3 }, async (page) => {
    await page.click('[data-control="next"]');
    await page.waitForTimeout(600);
    await page.click('[data-control="previous"]');
    await page.waitForTimeout(600);
    await hover(page, HOTSPOTS.link);
}, 'player-classic.png');
await shoot(context, 'Gallery', { web: true, autoPlay: false, showMap: false, speed: 3 }, async (page) => {
    await page.click('.vct-chip:nth-child(2)');
    await page.waitForTimeout(600);
    await page.click('[data-control="map-fab"]');
    await page.mouse.move(5, 5);
}, 'player-gallery.png');
await shoot(context, 'Classic', { web: false, autoPlay: false, showMap: true, speed: 3, pageSize: 'fill' }, async (page) => {
    await page.click('[data-control="next"]');
    await page.waitForTimeout(600);
}, 'player-phone.png', { viewport: { width: 390, height: 844 }, whole: true });
await shoot(context, 'Classic', { web: false, autoPlay: false, showMap: false, speed: 3 }, async (page) => {
    for (let i = 0; i < 8; i++) {
        await page.keyboard.press('Tab');
        if (await page.evaluate(() => document.activeElement.classList.contains('vct-hotspot'))) break;
    }
}, 'player-keyboard.png');
// Filling a desktop window; the tour inside another page through its embed snippet; the VR
// control (a stand-in headset) and the scene as the two eyes see it.
await shoot(context, 'Classic', { web: false, autoPlay: false, showMap: true, speed: 3, pageSize: 'fill' }, async (page) => {
    await page.click('[data-control="next"]');
}, 'player-fill-desktop.png', { viewport: { width: 1280, height: 800 }, whole: true });
await shoot(context, 'Gallery', { web: false, autoPlay: false, showMap: false, speed: 3, pageSize: 'fill', embed: true }, async (page) => {
    // A page of someone's site around the snippet (the iframe is not moved: that would reload it).
    await page.evaluate(() => {
        document.body.style.cssText = 'max-width:760px;margin:24px auto;font:16px/1.5 Georgia,serif;color:#222';
        const title = document.createElement('h1');
        title.textContent = 'Visit the house';
        const text = document.createElement('p');
        text.textContent = 'Walk through the hall and the garden below, or open the tour full screen.';
        document.body.prepend(title, text);
    });
    await page.waitForTimeout(1500);
}, 'player-embed.png', { viewport: { width: 900, height: 700 }, page: 'Tour_embed.html', whole: true });
await shoot(context, 'Classic', { web: false, autoPlay: false, showMap: false, speed: 3 }, async (page) => {
    await page.hover('[data-control="vr"]');
}, 'player-vr-control.png', { init: fakeXr });
await shoot(context, 'Classic', { web: false, autoPlay: false, showMap: false, speed: 3 }, async (page) => {
    await page.click('[data-control="vr"]');
    await page.waitForTimeout(800);
}, 'player-vr-eyes.png', { init: fakeXr });
await context.close();
fs.rmSync(profile, { recursive: true, force: true });

