// Builds the tour player into a program-folder tree:
//   <out>/Resource/swfObject.js       boot script the published page loads
//   <out>/Resource/vctPlayer.swf      player script, reads each walk video whole (local tours)
//   <out>/Resource/vctWebPlayer.swf   player script, reads one scene at a time by byte range
//   <out>/Resource/fullscreenbar.swf  look of the full-screen bar (JSON)
//   <out>/Resource/vctWaitingSwf.swf  loading animation (SVG)
//   <out>/Skin/<folder>/<name>.swf    each skin's look and layout (JSON), sized from its .form
// Usage: node build.mjs --out DIR --skins SKIN_FOLDER --tables scramble-tables.json
import { build } from 'esbuild';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

function fail(message) {
    console.error(`player build: ${message}`);
    process.exit(1);
}

function options(argv) {
    const result = {};
    for (let i = 0; i < argv.length; i += 2) {
        const key = argv[i];
        if (!['--out', '--skins', '--tables'].includes(key) || argv[i + 1] === undefined) {
            fail(`usage: node build.mjs --out DIR --skins SKIN_FOLDER --tables TABLES.json (got ${key})`);
        }
        result[key.slice(2)] = path.resolve(argv[i + 1]);
    }
    for (const key of ['out', 'skins', 'tables']) if (!result[key]) fail(`--${key} is missing`);
    return result;
}

// The player must undo exactly what the publisher does: refuse tables it could not reverse.
function checkTables(file) {
    let tables;
    try {
        tables = JSON.parse(fs.readFileSync(file, 'utf8'));
    } catch (error) {
        fail(`cannot read the scrambling tables ${file}: ${error.message}`);
    }
    const { permutation, mask } = tables;
    const isByteList = (list) => Array.isArray(list) && list.length === 26 && list.every((v) => Number.isInteger(v));
    if (!isByteList(permutation) || [...permutation].sort((a, b) => a - b).some((v, i) => v !== i)) {
        fail(`${file}: "permutation" must hold 0..25 once each`);
    }
    if (!isByteList(mask) || mask.some((v) => v < 1 || v > 255)) fail(`${file}: "mask" must hold 26 bytes 1..255`);
}

// MainWindow and SceneViewer sizes of a skin description.
function readForm(file) {
    const xml = fs.readFileSync(file, 'utf8');
    const attributes = (tag) => {
        const match = new RegExp(`<${tag}\\b([^>]*)>`).exec(xml);
        if (!match) fail(`${file}: no <${tag}> element`);
        const number = (name) => {
            const m = new RegExp(`\\b${name}\\s*=\\s*"(\\d+)"`).exec(match[1]);
            if (!m) fail(`${file}: <${tag}> has no ${name}`);
            return Number(m[1]);
        };
        return { width: number('width'), height: number('height') };
    };
    return { mainWindow: attributes('MainWindow'), sceneViewer: attributes('SceneViewer') };
}

async function bundle(entry, outfile, variant) {
    await build({
        entryPoints: [path.join(here, entry)],
        outfile,
        bundle: true,
        format: 'iife',
        target: ['chrome100', 'firefox100', 'safari15'],
        minify: true,
        legalComments: 'none',
        charset: 'utf8',
        loader: { '.css': 'text' },
        alias: { 'vct-scramble-tables': tablesFile },
        define: { VCT_PLAYER_VARIANT: JSON.stringify(variant || 'boot') },
        logLevel: 'warning',
    });
}

function writeSkins(skinFolder, outFolder) {
    if (!fs.existsSync(skinFolder)) fail(`the skin folder ${skinFolder} does not exist`);
    let count = 0;
    for (const folder of fs.readdirSync(skinFolder, { withFileTypes: true })) {
        if (!folder.isDirectory() || !folder.name.includes('.')) continue;
        const name = folder.name.slice(0, folder.name.lastIndexOf('.'));
        const form = path.join(skinFolder, folder.name, `${name}.form`);
        if (!fs.existsSync(form)) continue;
        const themeFile = path.join(here, 'skins', `${name}.json`);
        if (!fs.existsSync(themeFile)) fail(`the skin ${name} has no player look: add ${path.relative(here, themeFile)}`);
        const look = JSON.parse(fs.readFileSync(themeFile, 'utf8'));
        const sizes = readForm(form);
        const { sceneViewer, mainWindow } = sizes;
        if (sceneViewer.width > mainWindow.width || sceneViewer.height > mainWindow.height) {
            fail(`${form}: the scene viewer is larger than the main window`);
        }
        const movie = { format: 'vistacraft-skin', version: 1, name, ...sizes, layout: look.layout, theme: look.theme };
        const target = path.join(outFolder, 'Skin', folder.name);
        fs.mkdirSync(target, { recursive: true });
        fs.writeFileSync(path.join(target, `${name}.swf`), `${JSON.stringify(movie, null, 1)}\n`);
        count++;
    }
    if (count === 0) fail(`no skin found in ${skinFolder}`);
}

const args = options(process.argv.slice(2));
const tablesFile = args.tables;
checkTables(tablesFile);
const resource = path.join(args.out, 'Resource');
fs.mkdirSync(resource, { recursive: true });
await bundle('src/boot.js', path.join(resource, 'swfObject.js'));
await bundle('src/player/main.js', path.join(resource, 'vctPlayer.swf'), 'local');
await bundle('src/player/main.js', path.join(resource, 'vctWebPlayer.swf'), 'web');
const bar = JSON.parse(fs.readFileSync(path.join(here, 'src/assets/fullscreenbar.json'), 'utf8'));
fs.writeFileSync(path.join(resource, 'fullscreenbar.swf'), `${JSON.stringify(bar)}\n`);
fs.copyFileSync(path.join(here, 'src/assets/waiting.svg'), path.join(resource, 'vctWaitingSwf.swf'));
writeSkins(args.skins, args.out);
console.log(`player build: wrote the player into ${args.out}`);
