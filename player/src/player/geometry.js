// View and panorama geometry shared by the renderer, the hotspots and the tests' mirror of it.
// Pan 0 looks at the image's centre column and grows to the right; tilt grows upward; the
// field of view is the vertical opening angle.

export const DEG = Math.PI / 180;

export function wrapPan(pan) {
    let p = ((pan + 180) % 360 + 360) % 360 - 180;
    if (p === -180 && pan > 0) p = 180;
    return p;
}

export function clamp(value, low, high) {
    return Math.min(high, Math.max(low, value));
}

// Vertical extent (degrees) of a panorama: a sphere covers 180, a cylinder the band whose
// height keeps the image's proportion around the circle.
export function verticalExtent(panoKind, width, height) {
    if (panoKind === 'Sphere' || !width || !height) return 180;
    return Math.trunc(2 * Math.atan(Math.PI * height / width) / DEG);
}

// Camera basis vectors for a view (forward, right, up).
export function cameraBasis(pan, tilt) {
    const p = pan * DEG;
    const t = tilt * DEG;
    return {
        forward: [Math.cos(t) * Math.sin(p), Math.sin(t), Math.cos(t) * Math.cos(p)],
        right: [Math.cos(p), 0, -Math.sin(p)],
        up: [-Math.sin(t) * Math.sin(p), Math.cos(t), -Math.sin(t) * Math.cos(p)],
    };
}

export function directionOf(lonDeg, latDeg) {
    const lon = lonDeg * DEG;
    const lat = latDeg * DEG;
    return [Math.cos(lat) * Math.sin(lon), Math.sin(lat), Math.cos(lat) * Math.cos(lon)];
}

// Longitude / latitude (degrees) of a scene pixel; rows map linearly onto the extent.
export function pixelToAngles(x, y, scene) {
    return {
        lon: (x - scene.width / 2) * 360 / scene.width,
        lat: scene.extent / 2 - (y / scene.height) * scene.extent,
    };
}

// Screen position of a direction, or null when it lies behind the viewer.
export function projectDirection(dir, view, screenWidth, screenHeight) {
    const { forward, right, up } = cameraBasis(view.pan, view.tilt);
    const z = dot(dir, forward);
    if (z <= 1e-4) return null;
    const tanHalf = Math.tan(view.fov * DEG / 2);
    const aspect = screenWidth / screenHeight;
    const x = dot(dir, right) / z;
    const y = dot(dir, up) / z;
    return {
        x: screenWidth / 2 + (x / (tanHalf * aspect)) * screenWidth / 2,
        y: screenHeight / 2 - (y / tanHalf) * screenHeight / 2,
    };
}

// Keeps a view inside the tilt limits (degrees, upward positive) and the zoom range. Where
// a limit is not the pole, the whole window stays inside it; at a pole the centre may reach it.
export function limitView(view, limits) {
    const band = limits.maxTilt - limits.minTilt;
    const fov = clamp(view.fov, limits.fovMin, Math.max(limits.fovMin, Math.min(limits.fovMax, band)));
    const half = fov / 2;
    const low = limits.minTilt <= -90 ? -90 : limits.minTilt + half;
    const high = limits.maxTilt >= 90 ? 90 : limits.maxTilt - half;
    const tilt = low <= high ? clamp(view.tilt, low, high) : (limits.minTilt + limits.maxTilt) / 2;
    return { pan: wrapPan(view.pan), tilt, fov };
}

function dot(a, b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The page block's size in a window: as published when it fits, else shrunk to the window
// with the same proportions.
export function fitBlock(width, height, windowWidth, windowHeight) {
    const scale = Math.min(1, windowWidth / width, windowHeight / height);
    if (!(scale > 0)) return { width, height, scale: 1 };
    return { width: Math.floor(width * scale), height: Math.floor(height * scale), scale };
}

// The picture width whose texels are as dense as the screen's pixels at the centre of a view
// `fov` degrees high on `pixelsHigh` device pixels: a screen pixel there spans
// 2 tan(fov / 2) / pixelsHigh radians, a texel 2 pi / width.
export function widthForView(fov, pixelsHigh) {
    return (Math.PI * pixelsHigh) / Math.tan((fov * DEG) / 2);
}

// Of the widths a picture is held at (ascending), the smallest that is dense enough, else the widest.
export function chooseLevel(widths, needed) {
    const fit = widths.findIndex((w) => w >= needed);
    return fit < 0 ? widths.length - 1 : fit;
}

// Where a reduction samples around each output pixel (in source texels, either side) when
// `ratio` source texels fall on one: four bilinear taps then average a ratio x ratio block
// (exactly at 2 and 4); without reduction one tap at the centre.
export function reductionTap(ratio) {
    if (ratio <= 1) return 0;
    return ratio < 2 ? (ratio - 1) / 2 : ratio / 4;
}

// Where the back of a device points, from its orientation (degrees: alpha about the vertical,
// beta about the device's x axis, gamma about its y axis, as device orientation events give
// them): pan is the compass heading (clockwise), tilt the angle above the horizon.
export function orientationToView(alpha, beta, gamma) {
    const [a, b, g] = [alpha || 0, beta || 0, gamma || 0].map((v) => v * DEG);
    // The device's -z axis in the earth's frame (x east, y north, z up).
    const east = -Math.cos(a) * Math.sin(g) - Math.sin(a) * Math.sin(b) * Math.cos(g);
    const north = -Math.sin(a) * Math.sin(g) + Math.cos(a) * Math.sin(b) * Math.cos(g);
    const up = -Math.cos(b) * Math.cos(g);
    return { pan: Math.atan2(east, north) / DEG, tilt: Math.asin(clamp(up, -1, 1)) / DEG };
}
