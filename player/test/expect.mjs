// What the generated panoramas hold (mirrors tools/sampledata/SampleImages.h) and where a
// direction appears on the screen for a view (pan right, tilt up, vertical field of view).

const SECTORS = 12;
const BANDS = 6;
const BAND_BRIGHTNESS = [0.35, 0.55, 0.75, 0.95, 0.85, 0.65];
const SATURATION = 0.85;
const VARIANT_HUE_STEP = 5;

const wrap = (v, m) => ((v % m) + m) % m;

export function hsvToRgb(h, s, v) {
    const i = Math.floor(h * 6);
    const f = h * 6 - i;
    const p = v * (1 - s);
    const q = v * (1 - f * s);
    const t = v * (1 - (1 - f) * s);
    const [r, g, b] = [[v, t, p], [q, v, p], [p, v, t], [p, q, v], [t, p, v], [v, p, q]][wrap(i, 6)];
    return [r, g, b].map((c) => Math.round(c * 255));
}

export function panoramaColour(sector, band, variant) {
    const hue = wrap(wrap(sector, SECTORS) + VARIANT_HUE_STEP * wrap(variant, SECTORS), SECTORS);
    return hsvToRgb(hue / SECTORS, SATURATION, BAND_BRIGHTNESS[band]);
}

export function sectorColour(sector, variant) {
    const hue = wrap(wrap(sector, SECTORS) + VARIANT_HUE_STEP * wrap(variant, SECTORS), SECTORS);
    return hsvToRgb(hue / SECTORS, SATURATION, 1);
}

export const sectorPan = (sector) => -180 + 30 * sector;

// Latitude (degrees) of the centre row of a band in a spherical panorama.
export function bandLatitude(band, height) {
    const row = Math.trunc(((2 * band + 1) * height) / (2 * BANDS));
    return 90 - (row / height) * 180;
}

export function project(lonDeg, latDeg, view, width, height) {
    const r = Math.PI / 180;
    const d = [Math.cos(latDeg * r) * Math.sin(lonDeg * r), Math.sin(latDeg * r), Math.cos(latDeg * r) * Math.cos(lonDeg * r)];
    const p = view.pan * r;
    const t = view.tilt * r;
    const f = [Math.cos(t) * Math.sin(p), Math.sin(t), Math.cos(t) * Math.cos(p)];
    const right = [Math.cos(p), 0, -Math.sin(p)];
    const up = [-Math.sin(t) * Math.sin(p), Math.cos(t), -Math.sin(t) * Math.cos(p)];
    const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const z = dot(d, f);
    if (z <= 0.05) return null;
    const tanHalf = Math.tan((view.fov * r) / 2);
    return {
        x: width / 2 + (dot(d, right) / z / (tanHalf * (width / height))) * (width / 2),
        y: height / 2 - (dot(d, up) / z / tanHalf) * (height / 2),
    };
}

export function near(a, b, tolerance) {
    return a.every((c, i) => Math.abs(c - b[i]) <= tolerance);
}

// Sample points of every band centre at every sector centre that the view shows well inside
// the screen: { x, y, expected } for a panorama variant.
export function samplePoints(view, width, height, variant, sceneHeight, margin = 24) {
    const points = [];
    for (let sector = 0; sector < SECTORS; sector++) {
        for (let band = 0; band < BANDS; band++) {
            for (const offset of [-9, 0, 9]) {
                const p = project(sectorPan(sector) + offset, bandLatitude(band, sceneHeight), view, width, height);
                if (!p || p.x < margin || p.y < margin || p.x > width - margin || p.y > height - margin) continue;
                points.push({ x: p.x, y: p.y, sector, band, expected: panoramaColour(sector, band, variant) });
            }
        }
    }
    return points;
}

// In the page: the middle quarter of the player canvas's centre row, how much of it is yellow
// or blue (a checker of those resolved; averaged it is grey) and how much black, with the
// player's report of its tiles at that moment.
export function centreRowOf(canvas) {
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const ctx = copy.getContext('2d');
    ctx.drawImage(canvas, 0, 0);
    const width = Math.round(canvas.width / 4);
    const row = ctx.getImageData(Math.round(canvas.width / 2 - width / 2), Math.round(canvas.height / 2), width, 1).data;
    let sharp = 0;
    let black = 0;
    for (let i = 0; i < row.length; i += 4) {
        const [r, g, b] = [row[i], row[i + 1], row[i + 2]];
        const luma = 0.3 * r + 0.59 * g + 0.11 * b;
        if (luma > 170 || luma < 70) sharp++;
        if (r + g + b < 30) black++;
    }
    return { sharp: sharp / (row.length / 4), black: black / (row.length / 4), tiles: document.querySelector('.vct-player').dataset.tiles || '' };
}
