// Draws a panorama picture for a view with WebGL: every screen pixel looks up the image
// through its viewing direction, so a sphere and a cylinder band need no mesh.
//
// A scene is held twice: at full size (the decoder's planes, or a bitmap) for close views,
// and as a small colour texture for the others, chosen per frame by the view's density.
// Software WebGL samples a small texture several times faster than a big one.
//
// A tiled scene is drawn from its tiles, each a patch of the sphere whose pixels look up
// their own direction in the tile, over its preview where tiles are missing.
import { DEG, cameraBasis, chooseLevel, reductionTap, widthForView } from './geometry.js';
import { yuvToRgb } from './picture.js';
import { inverseRays, tileMesh } from './tile-layout.js';

// The width of the small copy; a picture no wider is held only as one colour texture.
export const LEVEL_WIDTH = 2048;
// The most discs one VR frame draws (hotspots of a scene and the controls).
export const MAX_MARKS = 16;

const VERTEX_SHADER = `
attribute vec2 position;
varying vec2 ndc;
void main() {
    ndc = position;
    gl_Position = vec4(position, 0.0, 1.0);
}`;

// `PLANES`: 0 nothing but the marks, 1 a colour texture, 2 luma and paired chroma, 3 luma
// and two chroma planes.
// `REDUCE`: draws a smaller copy of the picture (luma averaged over four taps, chroma at
// half the size read once) instead of a view.
// `MARKS`: discs drawn over the panorama at directions (the hotspots and controls of VR).
function fragmentShader(planes, reduce, pairedV, marks = false) {
    return `
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#define PLANES ${planes}
#define REDUCE ${reduce ? 1 : 0}
#define MARKS ${marks ? MAX_MARKS : 0}
varying vec2 ndc;
uniform sampler2D plane0;
uniform sampler2D plane1;
uniform sampler2D plane2;
uniform mat3 yuvMatrix;
uniform vec3 yuvOffset;
uniform vec2 tap;
uniform mat3 rays;
uniform float latTop;
uniform float latRange;
uniform vec3 background;
uniform float alpha;
#if MARKS
uniform vec4 markAt[MARKS];
uniform vec3 markColour[MARKS];
uniform int markCount;
#endif
const float PI = 3.14159265358979;

vec4 plane0At(vec2 uv) {
#if REDUCE
    return 0.25 * (texture2D(plane0, uv - tap) + texture2D(plane0, uv + tap)
        + texture2D(plane0, uv + vec2(tap.x, -tap.y)) + texture2D(plane0, uv + vec2(-tap.x, tap.y)));
#else
    return texture2D(plane0, uv);
#endif
}

vec3 colourAt(vec2 uv) {
#if PLANES <= 1
    return plane0At(uv).rgb;
#else
#if PLANES == 2
    vec2 chroma = texture2D(plane1, uv).${pairedV === 'a' ? 'ra' : 'rg'};
#else
    vec2 chroma = vec2(texture2D(plane1, uv).r, texture2D(plane2, uv).r);
#endif
    return yuvMatrix * (vec3(plane0At(uv).r, chroma) - yuvOffset);
#endif
}

void main() {
#if REDUCE
    gl_FragColor = vec4(colourAt(ndc * 0.5 + 0.5), 1.0);
#else
    vec3 d = rays * vec3(ndc, 1.0);
    float lon = atan(d.x, d.z);
    float lat = atan(d.y, length(d.xz));
    vec2 uv = vec2(lon / (2.0 * PI) + 0.5, (latTop - lat) / latRange);
#if PLANES == 0
    vec3 colour = background;
#else
    vec3 colour = uv.y < 0.0 || uv.y > 1.0 ? background : colourAt(vec2(fract(uv.x), uv.y));
#endif
#if MARKS
    vec3 n = normalize(d);
    bool marked = false;
    for (int i = 0; i < MARKS; i++) {
        if (i >= markCount) break;
        float c = dot(n, markAt[i].xyz);
        if (c > markAt[i].w) {
            colour = c > mix(markAt[i].w, 1.0, 0.35) ? markColour[i] : vec3(1.0);
            marked = true;
        }
    }
#if PLANES == 0
    if (!marked) discard;
#endif
#endif
    gl_FragColor = vec4(colour, alpha);
#endif
}`;
}

// A tile: its mesh's vertices are directions, taken to the screen by the inverse of the
// view's rays; the far side of the viewer is cut off just before the screen's plane.
const TILE_VERTEX_SHADER = `
attribute vec3 position;
uniform mat3 toScreen;
varying vec3 direction;
void main() {
    direction = position;
    vec3 s = toScreen * position;
    gl_Position = vec4(s.xy, s.z - 0.02, s.z);
}`;

// `bounds`: the tile's part of the picture (u0, u1, v0, v1). A pixel just outside it (the
// mesh's edges are chords) takes the tile's edge.
const TILE_FRAGMENT_SHADER = `
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec3 direction;
uniform sampler2D plane0;
uniform vec4 bounds;
uniform float latTop;
uniform float latRange;
uniform float alpha;
const float PI = 3.14159265358979;
void main() {
    float lon = atan(direction.x, direction.z);
    float lat = atan(direction.y, length(direction.xz));
    float centre = 0.5 * (bounds.x + bounds.y);
    float u = centre + fract(lon / (2.0 * PI) + 0.5 - centre + 0.5) - 0.5;
    float v = (latTop - lat) / latRange;
    vec2 uv = clamp(vec2((u - bounds.x) / (bounds.y - bounds.x), (v - bounds.z) / (bounds.w - bounds.z)), 0.0, 1.0);
    gl_FragColor = vec4(texture2D(plane0, uv).rgb, alpha);
}`;

export class RendererError extends Error {}

// Texture slots: the picture on show, the one fading out, and one prepared ahead (the next
// scene of a walk), so a step only swaps slots.
const SLOTS = 3;

export class PanoramaRenderer {
    // `maxWidth`: the widest picture the memory budget allows; the GL maximum bounds it too.
    // A lost context (a driver reset, a phone reclaiming the GPU) drops every texture and
    // program: `onLost` is told, and `onRestored` once they can be made again.
    constructor(canvas, maxWidth, { onLost = () => {}, onRestored = () => {} } = {}) {
        this.canvas = canvas;
        const options = { antialias: false, preserveDrawingBuffer: true, alpha: false };
        let gl = null;
        try {
            gl = canvas.getContext('webgl2', options) || canvas.getContext('webgl', options);
        } catch {
            gl = null;
        }
        if (!gl) throw new RendererError('This browser cannot draw the panoramas: WebGL is switched off or not supported. Try another browser, or turn on hardware acceleration in its settings.');
        this.gl = gl;
        this.webgl2 = typeof WebGL2RenderingContext !== 'undefined' && gl instanceof WebGL2RenderingContext;
        this.maxTextureSize = Math.min(gl.getParameter(gl.MAX_TEXTURE_SIZE), maxWidth);
        this.levelWidth = Math.min(LEVEL_WIDTH, this.maxTextureSize);
        this.background = [0, 0, 0];
        this.extent = { latTop: 90, latRange: 180 };
        this.lost = false;
        // A copy of the scene on show in main memory, to draw it again after a lost context.
        this.memory = null;
        this.setUp();
        canvas.addEventListener('webglcontextlost', (event) => {
            event.preventDefault();
            this.lost = true;
            onLost();
        });
        canvas.addEventListener('webglcontextrestored', () => {
            this.lost = false;
            this.setUp();
            onRestored();
        });
    }

    // Everything the context holds, made anew: at the start and after a lost context.
    setUp() {
        const gl = this.gl;
        this.programs = new Map();
        this.slots = Array.from({ length: SLOTS }, () => null);
        this.current = 0;
        this.previous = null;
        this.blend = 1;
        this.framebuffer = gl.createFramebuffer();
        this.screenTriangle = gl.createBuffer();
        gl.bindBuffer(gl.ARRAY_BUFFER, this.screenTriangle);
        gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
        gl.enableVertexAttribArray(0);
        gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
        this.tileState = null;
        // Every program is compiled now, alongside the tour's loading; whether they built is
        // asked (a wait for the browser) only when the first picture comes.
        for (const planes of [1, 2, 3]) {
            for (const reduce of [false, true]) {
                this.programs.set(programName(planes, reduce), this.buildProgram(fragmentShader(planes, reduce, this.pairing())));
            }
        }
        this.programs.set(TILES, this.buildProgram(TILE_FRAGMENT_SHADER, TILE_VERTEX_SHADER));
        this.programsChecked = false;
    }

    pairing() {
        return this.webgl2 ? 'g' : 'a';
    }

    setBackground(rgb) {
        this.background = rgb.map((c) => c / 255);
    }

    // The vertical extent of the panorama in degrees (180 for a sphere).
    setExtent(degrees) {
        this.extent = { latTop: degrees / 2, latRange: degrees };
    }

    // Shows the picture of `key` (prepared, or uploaded now from `picture`: a decoded picture,
    // or { tiled } a TiledScene, which the renderer disposes of when it leaves); with `fade`
    // the old one stays beneath until the blend reaches 1. Nothing is held while the context
    // is lost.
    show(key, picture, fade) {
        if (this.lost) return;
        let slot = this.slotOf(key);
        if (slot < 0) {
            slot = this.freeSlot();
            this.upload(slot, key, picture);
        }
        const old = slot !== this.current && this.slots[this.current] ? this.current : null;
        // Without a fade the old picture is not drawn again: its textures go now.
        if (old !== null && !fade) this.clearSlot(old);
        this.previous = fade ? old : null;
        this.current = slot;
        this.blend = this.previous === null ? 1 : 0;
    }

    // Uploads the picture of `key` ahead of time; an upload already there is kept. Some
    // drivers finish an upload only when a draw first reads it: one pixel is drawn from it now
    // (the caller draws the view again).
    prepare(key, picture) {
        if (this.lost || this.slotOf(key) >= 0) return;
        const slot = this.freeSlot();
        this.upload(slot, key, picture);
        const gl = this.gl;
        gl.enable(gl.SCISSOR_TEST);
        gl.scissor(0, 0, 1, 1);
        this.drawSlot(slot, { pan: 0, tilt: 0, fov: 90 }, 1);
        gl.disable(gl.SCISSOR_TEST);
    }

    isPrepared(key) {
        return this.slotOf(key) >= 0;
    }

    // Whether the scene on show is held (false after a lost context until it is shown again).
    get holdsScene() {
        return !this.lost && !!this.slots[this.current];
    }

    // Whether the scene on show is drawn from its tiles.
    get showsTiles() {
        const set = this.slots[this.current];
        return !this.lost && !!(set && set.tiled);
    }

    slotOf(key) {
        return this.slots.findIndex((s) => s && s.key === key);
    }

    freeSlot() {
        return this.slots.findIndex((s, i) => i !== this.current && i !== this.previous);
    }

    // Holds a decoded picture as textures: its planes (or bitmap) at full size when it is
    // wider than the small copy, and the small copy drawn from them.
    upload(slot, key, picture) {
        const start = performance.now();
        // Asked before the upload, so the answer does not wait for it.
        this.checkPrograms();
        this.clearSlot(slot);
        if (picture.tiled) {
            this.slots[slot] = { key, tiled: picture.tiled };
            return;
        }
        const gl = this.gl;
        const full = picture.layout ? this.uploadPlanes(picture) : this.uploadBitmap(picture.bitmap);
        const set = { key, full, level: null };
        const planes = full.planes > 1;
        if (planes || picture.width > this.levelWidth) {
            const width = Math.min(picture.width, this.levelWidth);
            const height = Math.max(1, Math.round((picture.height * width) / picture.width));
            set.level = { width, height, textures: [this.reduce(full, width, height)], planes: 1 };
        }
        if (planes && picture.width <= this.levelWidth) {
            // The colour copy holds every pixel: the planes are not kept.
            this.deleteTextures(full);
            set.full = null;
        }
        this.slots[slot] = set;
        gl.bindTexture(gl.TEXTURE_2D, null);
        performance.measure('vct upload', { start });
    }

    uploadPlanes(picture) {
        const gl = this.gl;
        const paired = picture.layout.length === 2;
        gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
        const textures = picture.layout.map((plane) => {
            const texture = this.createTexture();
            const channels = plane.pairs ? 2 : 1;
            const format = plane.pairs ? (this.webgl2 ? gl.RG : gl.LUMINANCE_ALPHA) : (this.webgl2 ? gl.RED : gl.LUMINANCE);
            const internal = plane.pairs ? (this.webgl2 ? gl.RG8 : gl.LUMINANCE_ALPHA) : (this.webgl2 ? gl.R8 : gl.LUMINANCE);
            const bytes = picture.data.subarray(plane.offset, plane.offset + plane.width * channels * plane.height);
            gl.texImage2D(gl.TEXTURE_2D, 0, internal, plane.width, plane.height, 0, format, gl.UNSIGNED_BYTE, bytes);
            return texture;
        });
        gl.pixelStorei(gl.UNPACK_ALIGNMENT, 4);
        return {
            textures,
            planes: paired ? 2 : 3,
            width: picture.width,
            height: picture.height,
            colour: yuvToRgb(picture.colorSpace),
        };
    }

    // A tile or preview of a tiled scene as a texture; `bounds` (its part of the picture, as
    // tileBounds gives it) gets it a mesh, the preview needs none. Refuses a picture bigger
    // than the textures may be: a coarser level stands in.
    uploadTile(bitmap, bounds, extent) {
        if (bitmap.width > this.maxTextureSize || bitmap.height > this.maxTextureSize) {
            throw new RendererError(`a tiled picture of ${bitmap.width} x ${bitmap.height} is larger than the textures may be`);
        }
        const gl = this.gl;
        const tile = { ...this.uploadBitmap(bitmap), bytes: bitmap.width * bitmap.height * 4, bounds, mesh: null };
        if (bounds.u0 !== 0 || bounds.u1 !== 1 || bounds.v0 !== 0 || bounds.v1 !== 1) {
            const vertices = tileMesh(bounds, extent);
            tile.mesh = { buffer: gl.createBuffer(), count: vertices.length / 3 };
            gl.bindBuffer(gl.ARRAY_BUFFER, tile.mesh.buffer);
            gl.bufferData(gl.ARRAY_BUFFER, vertices, gl.STATIC_DRAW);
            gl.bindBuffer(gl.ARRAY_BUFFER, this.screenTriangle);
        }
        gl.bindTexture(gl.TEXTURE_2D, null);
        return tile;
    }

    releaseTile(tile) {
        this.deleteTextures(tile);
        if (tile.mesh) this.gl.deleteBuffer(tile.mesh.buffer);
    }

    uploadBitmap(bitmap) {
        const gl = this.gl;
        const texture = this.createTexture();
        gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
        return { textures: [texture], planes: 1, width: bitmap.width, height: bitmap.height };
    }

    // Draws `source` into a new colour texture `width` x `height`.
    reduce(source, width, height) {
        const gl = this.gl;
        const texture = this.createTexture();
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
        gl.bindFramebuffer(gl.FRAMEBUFFER, this.framebuffer);
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
        const program = this.useProgram(source.planes, true);
        const ratio = source.width / width;
        const tap = reductionTap(ratio);
        gl.uniform2f(program.location('tap'), tap / source.width, tap / source.height);
        this.bindPicture(program, source);
        gl.viewport(0, 0, width, height);
        gl.disable(gl.BLEND);
        gl.drawArrays(gl.TRIANGLES, 0, 3);
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, null, 0);
        gl.bindFramebuffer(gl.FRAMEBUFFER, null);
        return texture;
    }

    // Copies the colour picture of the scene on show (the small copy, or the whole picture
    // when it is no wider) into main memory; the caller picks a quiet moment.
    keepInMemory() {
        const set = this.slots[this.current];
        if (this.lost || !set || (this.memory && this.memory.key === set.key)) return;
        const colour = set.level || (set.full && set.full.planes === 1 ? set.full : null);
        if (!colour) return;
        const gl = this.gl;
        const pixels = new Uint8Array(colour.width * colour.height * 4);
        gl.bindFramebuffer(gl.FRAMEBUFFER, this.framebuffer);
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, colour.textures[0], 0);
        gl.readPixels(0, 0, colour.width, colour.height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, null, 0);
        gl.bindFramebuffer(gl.FRAMEBUFFER, null);
        this.memory = { key: set.key, width: colour.width, height: colour.height, pixels, whole: !set.full || set.full === colour };
    }

    // After a lost context: the scene `key` on show again from the copy in memory. Returns
    // false without one; `memory.whole` says whether the copy holds every pixel.
    restoreFromMemory(key) {
        const m = this.memory;
        if (this.lost || !m || m.key !== key) return false;
        const gl = this.gl;
        const texture = this.createTexture();
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, m.width, m.height, 0, gl.RGBA, gl.UNSIGNED_BYTE, m.pixels);
        gl.bindTexture(gl.TEXTURE_2D, null);
        this.slots[this.current] = { key, full: null, level: { width: m.width, height: m.height, textures: [texture], planes: 1 } };
        return true;
    }

    // Holds the whole `picture` for the scene `key` on show (after a restore from the small copy).
    complete(key, picture) {
        const slot = this.slotOf(key);
        if (slot >= 0 && !this.lost) this.upload(slot, key, picture);
    }

    // The fade is over: the picture beneath is no longer drawn.
    endFade() {
        this.blend = 1;
        if (this.previous !== null) this.clearSlot(this.previous);
        this.previous = null;
    }

    clearSlot(slot) {
        const set = this.slots[slot];
        if (!set) return;
        if (set.tiled) set.tiled.dispose();
        this.deleteTextures(set.full);
        this.deleteTextures(set.level);
        this.slots[slot] = null;
    }

    deleteTextures(textures) {
        if (textures) for (const texture of textures.textures) this.gl.deleteTexture(texture);
    }

    setBlend(value) {
        this.blend = Math.max(0, Math.min(1, value));
    }

    resize(width, height) {
        const ratio = window.devicePixelRatio || 1;
        const w = Math.max(1, Math.round(width * ratio));
        const h = Math.max(1, Math.round(height * ratio));
        if (this.canvas.width !== w || this.canvas.height !== h) {
            this.canvas.width = w;
            this.canvas.height = h;
        }
    }

    draw(view) {
        if (this.lost) return;
        const fading = this.previous !== null && this.blend < 1;
        if (fading) this.drawSlot(this.previous, view, 1);
        this.drawSlot(this.current, view, fading ? this.blend : 1);
    }

    // Draws the picture of a slot over what is there, `alpha` of it.
    drawSlot(slot, view, alpha) {
        const { width, height } = this.canvas;
        this.drawRays(this.slots[slot], viewRays(view, width / height), { x: 0, y: 0, width, height }, view.fov, alpha);
    }

    // One eye of a VR frame: the scene on show through `rays` into `viewport` of the bound
    // framebuffer, with `marks` ({ direction, radius (degrees), colour [0..1] }) over it.
    drawEye(rays, viewport, fov, marks) {
        if (this.lost) return;
        this.drawRays(this.slots[this.current], rays, viewport, fov, 1, marks);
    }

    // `rays` (column-major 3 x 3) turns a screen position (x, y, 1) into its viewing direction.
    drawRays(set, rays, viewport, fov, alpha, marks = null) {
        const gl = this.gl;
        gl.viewport(viewport.x, viewport.y, viewport.width, viewport.height);
        if (!set) return;
        if (set.tiled) {
            this.drawTiled(set, rays, viewport, fov, alpha, marks);
            return;
        }
        this.drawPicture(this.pictureFor(set, fov, viewport.height), rays, alpha, marks);
    }

    // The tiles a tiled scene's view needs, over its preview where they are missing; the
    // marks over everything.
    drawTiled(set, rays, viewport, fov, alpha, marks) {
        const plan = set.tiled.plan(rays, viewport.height, fov);
        if (set === this.slots[this.current]) this.tileState = { level: plan.level, visible: plan.visible, loaded: plan.loaded, preview: !!plan.preview };
        if (plan.preview) this.drawPicture(plan.preview, rays, alpha, null);
        if (plan.tiles.length > 0) this.drawTiles(plan.tiles, rays, set.tiled.extent, alpha);
        if (marks) this.drawPicture({ planes: 0, textures: [] }, rays, 1, marks);
    }

    drawTiles(tiles, rays, extent, alpha) {
        const gl = this.gl;
        const toScreen = inverseRays(rays);
        if (!toScreen) return;
        const program = this.useProgram(TILES);
        gl.uniformMatrix3fv(program.location('toScreen'), false, toScreen);
        gl.uniform1f(program.location('latTop'), (extent / 2) * DEG);
        gl.uniform1f(program.location('latRange'), extent * DEG);
        gl.uniform1f(program.location('alpha'), alpha);
        this.setBlending(alpha);
        gl.activeTexture(gl.TEXTURE0);
        for (const { tile } of tiles) {
            const b = tile.bounds;
            gl.uniform4f(program.location('bounds'), b.u0, b.u1, b.v0, b.v1);
            gl.bindTexture(gl.TEXTURE_2D, tile.textures[0]);
            gl.bindBuffer(gl.ARRAY_BUFFER, tile.mesh.buffer);
            gl.vertexAttribPointer(0, 3, gl.FLOAT, false, 0, 0);
            gl.drawArrays(gl.TRIANGLES, 0, tile.mesh.count);
        }
        gl.bindBuffer(gl.ARRAY_BUFFER, this.screenTriangle);
        gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
        gl.disable(gl.BLEND);
    }

    setBlending(alpha) {
        const gl = this.gl;
        if (alpha < 1) {
            gl.enable(gl.BLEND);
            gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
        } else {
            gl.disable(gl.BLEND);
        }
    }

    // Draws `picture` through `rays` into the viewport set, `alpha` of it over what is there.
    drawPicture(picture, rays, alpha, marks) {
        const gl = this.gl;
        const program = marks ? this.markProgram(picture.planes) : this.useProgram(picture.planes, false);
        if (marks) this.gl.useProgram(program.handle);
        gl.uniformMatrix3fv(program.location('rays'), false, rays);
        gl.uniform1f(program.location('latTop'), this.extent.latTop * DEG);
        gl.uniform1f(program.location('latRange'), this.extent.latRange * DEG);
        program.uniform3('background', this.background);
        gl.uniform1f(program.location('alpha'), alpha);
        if (marks) setMarks(gl, program, marks);
        this.bindPicture(program, picture);
        this.setBlending(alpha);
        gl.drawArrays(gl.TRIANGLES, 0, 3);
        gl.disable(gl.BLEND);
    }

    // The small copy while it is dense enough for the view, else the full-size picture.
    pictureFor(set, fov, pixelsHigh) {
        const held = [set.level, set.full].filter(Boolean);
        return held[chooseLevel(held.map((p) => p.width), widthForView(fov, pixelsHigh))];
    }

    // Which copy a view of the scene on show is drawn from (its width), for tests and watchers.
    widthDrawn(view) {
        const set = this.slots[this.current];
        if (!set || set.tiled) return 0;
        return this.pictureFor(set, view.fov, this.canvas.height).width;
    }

    // The programs with marks are made only when a VR session first draws.
    markProgram(planes) {
        this.checkPrograms();
        const name = `${programName(planes, false)}m`;
        if (!this.programs.has(name)) {
            const program = this.buildProgram(fragmentShader(planes, false, this.pairing(), true));
            this.checkProgram(program);
            this.programs.set(name, program);
        }
        return this.programs.get(name);
    }

    bindPicture(program, picture) {
        const gl = this.gl;
        picture.textures.forEach((texture, i) => {
            gl.activeTexture(gl.TEXTURE0 + i);
            gl.bindTexture(gl.TEXTURE_2D, texture);
        });
        if (picture.colour) {
            gl.uniformMatrix3fv(program.location('yuvMatrix'), false, picture.colour.matrix);
            program.uniform3('yuvOffset', picture.colour.offset);
        }
        gl.activeTexture(gl.TEXTURE0);
    }

    createTexture() {
        const gl = this.gl;
        const texture = gl.createTexture();
        gl.activeTexture(gl.TEXTURE0);
        gl.bindTexture(gl.TEXTURE_2D, texture);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
        return texture;
    }

    useProgram(planes, reduce) {
        this.checkPrograms();
        const program = this.programs.get(planes === TILES ? TILES : programName(planes, reduce));
        this.gl.useProgram(program.handle);
        return program;
    }

    // Compiles and links a program without waiting for the result.
    buildProgram(fragmentSource, vertexSource = VERTEX_SHADER) {
        const gl = this.gl;
        const shader = (type, source) => {
            const made = gl.createShader(type);
            gl.shaderSource(made, source);
            gl.compileShader(made);
            gl.attachShader(handle, made);
            return made;
        };
        const handle = gl.createProgram();
        const shaders = [shader(gl.VERTEX_SHADER, vertexSource), shader(gl.FRAGMENT_SHADER, fragmentSource)];
        gl.bindAttribLocation(handle, 0, 'position');
        gl.linkProgram(handle);
        const locations = new Map();
        const location = (uniform) => {
            if (!locations.has(uniform)) locations.set(uniform, gl.getUniformLocation(handle, uniform));
            return locations.get(uniform);
        };
        return {
            handle,
            shaders,
            location,
            uniform3: (uniform, v) => gl.uniform3f(location(uniform), v[0], v[1], v[2]),
        };
    }

    // Throws with the compiler's words when a program did not build; binds the samplers once.
    checkPrograms() {
        if (this.programsChecked || this.gl.isContextLost()) return;
        for (const program of this.programs.values()) this.checkProgram(program);
        this.programsChecked = true;
    }

    checkProgram(program) {
        const gl = this.gl;
        if (!gl.getProgramParameter(program.handle, gl.LINK_STATUS)) {
            const log = program.shaders.map((s) => gl.getShaderInfoLog(s)).join(' ').trim() || gl.getProgramInfoLog(program.handle);
            throw new RendererError(`The panorama shader did not build: ${log}`);
        }
        gl.useProgram(program.handle);
        ['plane0', 'plane1', 'plane2'].forEach((sampler, i) => gl.uniform1i(program.location(sampler), i));
    }
}

// The ray matrix of a view on a screen `aspect` wide per unit of height.
export function viewRays(view, aspect) {
    const tanHalf = Math.tan(view.fov * DEG / 2);
    const { forward, right, up } = cameraBasis(view.pan, view.tilt);
    const x = tanHalf * aspect;
    return new Float32Array([
        right[0] * x, right[1] * x, right[2] * x,
        up[0] * tanHalf, up[1] * tanHalf, up[2] * tanHalf,
        forward[0], forward[1], forward[2],
    ]);
}

function setMarks(gl, program, marks) {
    const shown = marks.slice(0, MAX_MARKS);
    const at = new Float32Array(4 * MAX_MARKS);
    const colours = new Float32Array(3 * MAX_MARKS);
    shown.forEach((m, i) => {
        at.set([...m.direction, Math.cos(m.radius * DEG)], 4 * i);
        colours.set(m.colour, 3 * i);
    });
    gl.uniform4fv(program.location('markAt'), at);
    gl.uniform3fv(program.location('markColour'), colours);
    gl.uniform1i(program.location('markCount'), shown.length);
}

const programName = (planes, reduce) => `${planes}${reduce ? 'r' : ''}`;
const TILES = 'tiles';
