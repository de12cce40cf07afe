// Reads the tour configuration: unscrambles config.bin and turns its XML into plain values.
// The scrambling tables are passed in (the build links the publisher's tables).
import { XmlError, parseXml } from './xml.js';

const BLOCK = 26;

// Inverse of the publisher's scrambling: unmask every byte, then undo the block permutation
// of every full block that is followed by at least one more byte.
export function unscramble(bytes, { permutation, mask }) {
    const length = bytes.length;
    const unmasked = new Uint8Array(length);
    for (let n = 0; n < length; n++) unmasked[n] = bytes[n] ^ mask[n % BLOCK];
    const out = unmasked.slice();
    for (let i = 0; i < length - BLOCK; i += BLOCK) {
        for (let j = 0; j < BLOCK; j++) out[i + j] = unmasked[i + permutation[j]];
    }
    return out;
}

export class ConfigError extends Error {}

export function parseConfig(bytes, tables) {
    const damaged = 'The tour configuration (config.bin) is damaged or was not written by the publisher.';
    let root;
    try {
        root = parseXml(new TextDecoder('utf-8', { fatal: true }).decode(unscramble(bytes, tables)));
    } catch (error) {
        if (error instanceof XmlError || error instanceof TypeError) throw new ConfigError(damaged);
        throw error;
    }
    if (root.name !== 'Root') throw new ConfigError(damaged);
    const system = readSystem(child(root, 'System'));
    const walkLines = children(child(root, 'WalkLineSet'), 'WalkLine').map(readWalkLine);
    const map = readMap(child(root, 'MapSet'));
    return { system, walkLines, map };
}

function readSystem(el) {
    return {
        resFilePath: text(el, 'resFilePath') || 'images.bin',
        skinFilePath: text(el, 'skinFilePath'),
        isAutoRunWalkLine: bool(el, 'isAutoRunWalkLine'),
        isPreview: bool(el, 'isPreview'),
        isShowMap: bool(el, 'isShowMap'),
        waitSwf: text(el, 'waitSwf'),
        isHaveMap: bool(el, 'isHaveMap'),
        isFullScreenEnable: bool(el, 'isFullScreenEnable'),
        width: int(el, 'width'),
        height: int(el, 'height'),
        panoFps: Math.max(1, int(el, 'panoFps') || 3),
        flvSplitTime: Math.max(1, int(el, 'flvSplitTime') || 6),
        panoKind: text(el, 'panoKind') === 'Sphere' ? 'Sphere' : 'Cylinder',
        isLocalView: bool(el, 'isLocalView'),
    };
}

function readWalkLine(el, index) {
    const flv = child(el, 'Flv');
    return {
        index,
        name: text(el, 'name'),
        flv: flv ? text(flv, 'file') : '',
        initPan: num(el, 'initPan'),
        initTilt: num(el, 'initTilt'),
        initFov: num(el, 'initFov') || 90,
        frameCount: Math.max(1, Math.round(num(el, 'lastTime')) + 1),
        bgSound: text(el, 'bgSound'),
        loop: bool(el, 'loop'),
        timeStamps: numberList(text(el, 'timeStamp')),
        minTilt: int(el, 'minTilt'),
        maxTilt: int(el, 'maxTilt'),
        hotspots: children(child(el, 'HotspotSet'), 'Hotspot').map(readHotspot),
        tiles: children(child(el, 'TileSet'), 'Tiles').map((t) => ({
            time: int(t, 'time'),
            folder: text(t, 'folder'),
            width: int(t, 'width'),
            height: int(t, 'height'),
            tileSize: int(t, 'tileSize'),
        })),
    };
}

function readHotspot(el) {
    const [x, y, width, height] = numberList(text(el, 'bounds'));
    return {
        bounds: { x: x || 0, y: y || 0, width: width || 0, height: height || 0 },
        normalImg: text(el, 'normalImg'),
        overImg: text(el, 'overImg'),
        pressImg: text(el, 'pressImg'),
        hint: text(el, 'hint'),
        action: parseAction(text(el, 'action')),
        textColor: colour(text(el, 'textColor')),
        textString: text(el, 'textString', false),
        bold: bool(el, 'isTextBold'),
        italic: bool(el, 'isTextItalic'),
        fontName: text(el, 'textFontName'),
        fontSize: int(el, 'textFontSize') || 12,
        align: int(el, 'textAlign'),
        time: int(el, 'time'),
    };
}

function readMap(el) {
    const lines = children(child(el, 'LineSet'), 'Line').map((line) => ({
        flvs: text(line, 'flv').split(',').map((s) => s.trim()).filter(Boolean),
        color: colour(text(line, 'lineColor')),
        width: Math.max(1, int(line, 'lineWidth')),
        keyPoints: children(child(line, 'KeyPointSet'), 'KeyPoint').map((kp) => ({
            x: num(kp, 'x'),
            y: num(kp, 'y'),
            angle: num(kp, 'angle'),
            time: Math.round(num(kp, 'time')),
        })),
    }));
    return { imgPath: el ? text(el, 'imgPath') : '', lines };
}

// "name(arg, ...)" of a hotspot; the last arguments are numbers, so a name or an address that
// itself holds commas is taken whole.
export function parseAction(source) {
    const match = /^\s*(loadRoad|popupImage|linkURL)\s*\(([\s\S]*)\)\s*$/.exec(source || '');
    if (!match) return null;
    const [, kind, body] = match;
    if (kind === 'popupImage') return { kind, image: body.trim() };
    if (kind === 'linkURL') {
        const comma = body.lastIndexOf(',');
        if (comma < 0) return { kind, url: body.trim(), target: '_blank' };
        return { kind, url: body.slice(0, comma).trim(), target: body.slice(comma + 1).trim() || '_blank' };
    }
    const parts = body.split(',');
    if (parts.length < 10) return null;
    const numbers = parts.slice(-9).map(Number);
    if (numbers.some((n) => !Number.isFinite(n))) return null;
    const [frame, , time, srcPan, srcTilt, srcFov, destPan, destTilt, destFov] = numbers;
    return {
        kind,
        video: parts.slice(0, -9).join(',').trim(),
        frame: Math.round(frame),
        time,
        source: { pan: srcPan, tilt: srcTilt, fov: srcFov },
        dest: { pan: destPan, tilt: destTilt, fov: destFov },
    };
}

// An angle of 6000 is "not set".
export const UNSET_ANGLE = 6000;
export function isSet(angle) {
    return Number.isFinite(angle) && angle !== UNSET_ANGLE;
}

function colour(value) {
    const [r, g, b] = numberList(value);
    if ([r, g, b].some((c) => !Number.isFinite(c))) return 'rgb(0,0,0)';
    return `rgb(${r},${g},${b})`;
}

function numberList(value) {
    return (value || '').split(',').map((s) => s.trim()).filter((s) => s !== '').map(Number);
}

function child(el, name) {
    return (el && el.children.find((c) => c.name === name)) || null;
}

function children(el, name) {
    return el ? el.children.filter((c) => c.name === name) : [];
}

function text(el, name, trim = true) {
    const c = child(el, name);
    if (!c) return '';
    return trim ? c.text.trim() : c.text;
}

function bool(el, name) {
    return text(el, name).toLowerCase() === 'true';
}

function num(el, name) {
    const v = Number(text(el, name));
    return Number.isFinite(v) ? v : 0;
}

function int(el, name) {
    return Math.trunc(num(el, name));
}
