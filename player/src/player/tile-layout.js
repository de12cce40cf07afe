// Where the tiles of a scene lie and which of them a view needs (docs/tiles.md): the levels
// of an equirectangular picture, each cut into square tiles, coarsest level first.
import { chooseLevel, directionOf } from './geometry.js';

export const MIN_TILE_SIZE = 256;
export const MAX_TILE_SIZE = 1024;

// The levels of a W x H picture cut into tiles of `tileSize`: level 0 is at most two tiles
// wide, each next one twice as big, the last the picture at full size.
export function tileLevels({ width, height, tileSize }) {
    let halvings = 0;
    while (Math.ceil(width / 2 ** halvings) > 2 * tileSize) halvings++;
    const levels = [];
    for (let m = halvings; m >= 0; m--) {
        const w = Math.ceil(width / 2 ** m);
        const h = Math.ceil(height / 2 ** m);
        levels.push({ width: w, height: h, columns: Math.ceil(w / tileSize), rows: Math.ceil(h / tileSize) });
    }
    return levels;
}

// Whether the player can use a scene's tile entry.
export function usableTiles(tiles) {
    return !!tiles && tiles.folder !== '' && tiles.width > 0 && tiles.height > 0
        && tiles.tileSize >= MIN_TILE_SIZE && tiles.tileSize <= MAX_TILE_SIZE;
}

export function previewName(folder) {
    return `${folder}preview.jpg`;
}

export function tileName(folder, level, row, column) {
    return `${folder}${level}/${row}_${column}.jpg`;
}

// The part of the whole picture a tile covers, as fractions: u across (0 = longitude -180),
// v down (0 = the top of the extent).
export function tileBounds(level, tileSize, row, column) {
    return {
        u0: (column * tileSize) / level.width,
        u1: Math.min((column + 1) * tileSize, level.width) / level.width,
        v0: (row * tileSize) / level.height,
        v1: Math.min((row + 1) * tileSize, level.height) / level.height,
    };
}

export function tilePixels(level, tileSize, row, column) {
    return {
        width: Math.min(tileSize, level.width - column * tileSize),
        height: Math.min(tileSize, level.height - row * tileSize),
    };
}

// Screen positions looked through per side when finding the tiles in view.
const SAMPLES = 24;

// The picture position (u, v, as in tileBounds) seen at each of a grid of screen positions,
// through `rays` (column-major 3 x 3: screen (x, y, 1) in -1..1 to a direction); null where
// it falls outside the vertical extent. Also tells whether a pole is in view.
export function viewSamples(rays, extent) {
    const samples = [];
    const latTop = extent / 2;
    for (let i = 0; i <= SAMPLES; i++) {
        for (let j = 0; j <= SAMPLES; j++) {
            const x = (2 * i) / SAMPLES - 1;
            const y = (2 * j) / SAMPLES - 1;
            const d = [0, 1, 2].map((k) => rays[k] * x + rays[3 + k] * y + rays[6 + k]);
            const lon = Math.atan2(d[0], d[2]);
            const lat = Math.atan2(d[1], Math.hypot(d[0], d[2])) * (180 / Math.PI);
            const v = (latTop - lat) / extent;
            samples.push(v < 0 || v > 1 ? null : { u: lon / (2 * Math.PI) + 0.5, v });
        }
    }
    const pole = (sign) => {
        // The pole is in view when its direction lies in front and inside the screen's square.
        const s = solve(rays, [0, sign, 0]);
        return s !== null && s[2] > 0 && Math.abs(s[0] / s[2]) <= 1 && Math.abs(s[1] / s[2]) <= 1;
    };
    return { samples, north: extent >= 180 && pole(1), south: extent >= 180 && pole(-1) };
}

// The tiles of `level` in view: those under a screen sample, and a whole row around a pole
// in view. Returned as [row, column] pairs, the ones nearest the screen's centre first.
export function visibleTiles(level, tileSize, view) {
    const found = new Map();
    const centre = Math.floor(SAMPLES / 2) * (SAMPLES + 1) + Math.floor(SAMPLES / 2);
    const centreSample = view.samples[centre];
    const add = (row, column, u, v) => {
        const key = row * level.columns + column;
        const distance = centreSample ? Math.hypot(wrapDistance(u - centreSample.u), v - centreSample.v) : 0;
        const known = found.get(key);
        if (!known || distance < known.distance) found.set(key, { row, column, distance });
    };
    for (const s of view.samples) {
        if (!s) continue;
        const column = Math.min(level.columns - 1, Math.floor((s.u - Math.floor(s.u)) * level.width / tileSize));
        const row = Math.min(level.rows - 1, Math.floor(s.v * level.height / tileSize));
        add(row, column, s.u, s.v);
    }
    for (const [inView, row, v] of [[view.north, 0, 0], [view.south, level.rows - 1, 1]]) {
        if (!inView) continue;
        for (let column = 0; column < level.columns; column++) add(row, column, (column + 0.5) * tileSize / level.width, v);
    }
    return [...found.values()].sort((a, b) => a.distance - b.distance).map((t) => [t.row, t.column]);
}

function wrapDistance(du) {
    return du - Math.round(du);
}

// The level to draw: the coarsest one whose texels are no larger than the screen's pixels
// (`needed`: the picture width that gives that), coarser while the tiles in view of it and of
// the levels beneath would not fit `budgetBytes` (4 bytes a texel, full tiles counted).
export function chooseTileLevel(levels, tileSize, needed, view, budgetBytes) {
    let level = chooseLevel(levels.map((l) => l.width), needed);
    const tileBytes = tileSize * tileSize * 4;
    const held = (k) => {
        let count = 0;
        for (let i = 0; i <= k; i++) count += visibleTiles(levels[i], tileSize, view).length;
        return count * tileBytes;
    };
    while (level > 0 && held(level) > budgetBytes) level--;
    return level;
}

// Solves rays * s = d for s (null when the matrix is singular).
function solve(m, d) {
    const [a, b, c, e, f, g, h, i, j] = m;
    // Columns: (a b c), (e f g), (h i j).
    const det = a * (f * j - g * i) - e * (b * j - c * i) + h * (b * g - c * f);
    if (Math.abs(det) < 1e-12) return null;
    return [
        (d[0] * (f * j - g * i) - e * (d[1] * j - d[2] * i) + h * (d[1] * g - d[2] * f)) / det,
        (a * (d[1] * j - d[2] * i) - d[0] * (b * j - c * i) + h * (b * d[2] - c * d[1])) / det,
        (a * (f * d[2] - g * d[1]) - e * (b * d[2] - c * d[1]) + d[0] * (b * g - c * f)) / det,
    ];
}

// The inverse of `rays` (column-major), which takes a direction to screen (x w, y w, w).
export function inverseRays(m) {
    const columns = [[1, 0, 0], [0, 1, 0], [0, 0, 1]].map((d) => solve(m, d));
    if (columns.includes(null)) return null;
    return new Float32Array(columns.flat());
}

// Grid of the meshes: every tile's mesh has vertices where these lines cross it, so
// neighbouring tiles share their edges' vertices and leave no crack between them.
const MESH_COLUMNS = 128;
const MESH_ROWS = 64;

// Triangles (directions on the unit sphere, three floats a vertex) covering a tile's part of
// the picture; `extent` is the vertical extent in degrees.
export function tileMesh(bounds, extent) {
    const cuts = (from, to, count) => {
        const list = [from];
        for (let g = Math.floor(from * count) + 1; g / count < to - 1e-9; g++) list.push(g / count);
        list.push(to);
        return list;
    };
    const us = cuts(bounds.u0, bounds.u1, MESH_COLUMNS);
    const vs = cuts(bounds.v0, bounds.v1, MESH_ROWS);
    const point = (u, v) => directionOf(u * 360 - 180, extent / 2 - v * extent);
    const out = [];
    for (let j = 0; j + 1 < vs.length; j++) {
        for (let i = 0; i + 1 < us.length; i++) {
            const a = point(us[i], vs[j]);
            const b = point(us[i + 1], vs[j]);
            const c = point(us[i + 1], vs[j + 1]);
            const d = point(us[i], vs[j + 1]);
            out.push(...a, ...b, ...c, ...a, ...c, ...d);
        }
    }
    return new Float32Array(out);
}
