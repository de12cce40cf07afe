// Draws a panorama picture for a view with WebGL: every screen pixel looks up the image
// through its viewing direction, so a sphere and a cylinder band need no mesh.
import { DEG, cameraBasis } from './geometry.js';

const VERTEX_SHADER = `
attribute vec2 position;
varying vec2 ndc;
void main() {
    ndc = position;
    gl_Position = vec4(position, 0.0, 1.0);
}`;

const FRAGMENT_COMMON = `
uniform sampler2D picture;
uniform sampler2D previous;
uniform float blend;
uniform vec3 forward;
uniform vec3 right;
uniform vec3 up;
uniform vec2 spread;
uniform float latTop;
uniform float latRange;
uniform vec3 background;
const float PI = 3.14159265358979;

vec2 lookUp() {
    vec3 d = forward + ndc.x * spread.x * right + ndc.y * spread.y * up;
    float lon = atan(d.x, d.z);
    float lat = atan(d.y, length(d.xz));
    return vec2(lon / (2.0 * PI) + 0.5, (latTop - lat) / latRange);
}`;

const FRAGMENT_SHADER = `
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec2 ndc;
${FRAGMENT_COMMON}

vec4 look(sampler2D image, vec2 uv) {
    if (uv.y < 0.0 || uv.y > 1.0) return vec4(background, 1.0);
    return texture2D(image, vec2(fract(uv.x), uv.y));
}

void main() {
    vec2 uv = lookUp();
    vec4 colour = look(picture, uv);
    if (blend < 1.0) colour = mix(look(previous, uv), colour, blend);
    gl_FragColor = colour;
}`;

export class RendererError extends Error {}

// Texture slots: the picture on show, the one fading out, and one prepared ahead (the next
// scene of a walk), so a step only swaps slots.
const SLOTS = 3;

export class PanoramaRenderer {
    // `maxWidth`: the widest picture the memory budget allows; the GL maximum bounds it too.
    constructor(canvas, maxWidth) {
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
        this.program = this.buildProgram();
        this.slots = Array.from({ length: SLOTS }, () => ({ texture: this.createTexture(), key: null, bytes: 0 }));
        this.current = 0;
        this.previous = null;
        this.blend = 1;
        this.background = [0, 0, 0];
        this.extent = { latTop: 90, latRange: 180 };
        const buffer = gl.createBuffer();
        gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
        gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
        const position = gl.getAttribLocation(this.program, 'position');
        gl.enableVertexAttribArray(position);
        gl.vertexAttribPointer(position, 2, gl.FLOAT, false, 0, 0);
        canvas.addEventListener('webglcontextlost', (event) => event.preventDefault());
    }

    setBackground(rgb) {
        this.background = rgb.map((c) => c / 255);
    }

    // The vertical extent of the panorama in degrees (180 for a sphere).
    setExtent(degrees) {
        this.extent = { latTop: degrees / 2, latRange: degrees };
    }

    // Shows the picture of `key` (prepared, or uploaded now from `bitmap`); with `fade` the
    // old one stays beneath until the blend reaches 1.
    show(key, bitmap, fade) {
        let slot = this.slotOf(key);
        if (slot < 0) {
            slot = this.freeSlot();
            this.upload(slot, key, bitmap);
        }
        this.previous = fade && slot !== this.current ? this.current : null;
        this.current = slot;
        this.blend = this.previous === null ? 1 : 0;
    }

    // Uploads the picture of `key` ahead of time; an upload already there is kept. Some
    // drivers finish an upload only when a draw first reads it: one pixel is drawn from it now
    // (the caller draws the view again).
    prepare(key, bitmap) {
        if (this.slotOf(key) >= 0) return;
        const slot = this.freeSlot();
        this.upload(slot, key, bitmap);
        const gl = this.gl;
        gl.enable(gl.SCISSOR_TEST);
        gl.scissor(0, 0, 1, 1);
        this.drawWith(slot, slot, { pan: 0, tilt: 0, fov: 90 });
        gl.disable(gl.SCISSOR_TEST);
    }

    isPrepared(key) {
        return this.slotOf(key) >= 0;
    }

    slotOf(key) {
        return this.slots.findIndex((s) => s.key === key);
    }

    freeSlot() {
        return this.slots.findIndex((s, i) => i !== this.current && i !== this.previous);
    }

    upload(slot, key, bitmap) {
        const gl = this.gl;
        gl.activeTexture(gl.TEXTURE0);
        gl.bindTexture(gl.TEXTURE_2D, this.slots[slot].texture);
        gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
        this.slots[slot].key = key;
        this.slots[slot].bytes = bitmap.width * bitmap.height * 4;
    }

    // The fade is over: the picture beneath is no longer drawn.
    endFade() {
        this.blend = 1;
        if (this.previous !== null) this.clearSlot(this.previous);
        this.previous = null;
    }

    // A new texture in place of the old one frees all its levels.
    clearSlot(slot) {
        this.gl.deleteTexture(this.slots[slot].texture);
        this.slots[slot] = { texture: this.createTexture(), key: null, bytes: 0 };
    }

    get textureBytes() {
        return this.slots.reduce((sum, s) => sum + s.bytes, 0);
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
        this.drawWith(this.current, this.previous ?? this.current, view);
    }

    drawWith(pictureSlot, previousSlot, view) {
        const gl = this.gl;
        const { width, height } = this.canvas;
        gl.viewport(0, 0, width, height);
        gl.useProgram(this.program);
        const tanHalf = Math.tan(view.fov * DEG / 2);
        const { forward, right, up } = cameraBasis(view.pan, view.tilt);
        this.uniform3('forward', forward);
        this.uniform3('right', right);
        this.uniform3('up', up);
        gl.uniform2f(this.location('spread'), tanHalf * width / height, tanHalf);
        gl.uniform1f(this.location('latTop'), this.extent.latTop * DEG);
        gl.uniform1f(this.location('latRange'), this.extent.latRange * DEG);
        this.uniform3('background', this.background);
        gl.uniform1f(this.location('blend'), this.blend);
        gl.activeTexture(gl.TEXTURE0);
        gl.bindTexture(gl.TEXTURE_2D, this.slots[pictureSlot].texture);
        gl.uniform1i(this.location('picture'), 0);
        gl.activeTexture(gl.TEXTURE1);
        gl.bindTexture(gl.TEXTURE_2D, this.slots[previousSlot].texture);
        gl.uniform1i(this.location('previous'), 1);
        gl.drawArrays(gl.TRIANGLES, 0, 3);
    }

    uniform3(name, v) {
        this.gl.uniform3f(this.location(name), v[0], v[1], v[2]);
    }

    location(name) {
        this.locations = this.locations || new Map();
        if (!this.locations.has(name)) this.locations.set(name, this.gl.getUniformLocation(this.program, name));
        return this.locations.get(name);
    }

    createTexture() {
        const gl = this.gl;
        const texture = gl.createTexture();
        gl.bindTexture(gl.TEXTURE_2D, texture);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array([0, 0, 0, 255]));
        return texture;
    }

    buildProgram() {
        const gl = this.gl;
        const compile = (type, source) => {
            const shader = gl.createShader(type);
            gl.shaderSource(shader, source);
            gl.compileShader(shader);
            if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) {
                throw new RendererError(`The panorama shader did not compile: ${gl.getShaderInfoLog(shader)}`);
            }
            return shader;
        };
        const program = gl.createProgram();
        gl.attachShader(program, compile(gl.VERTEX_SHADER, VERTEX_SHADER));
        gl.attachShader(program, compile(gl.FRAGMENT_SHADER, FRAGMENT_SHADER));
        gl.linkProgram(program);
        if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
            throw new RendererError(`The panorama shader did not link: ${gl.getProgramInfoLog(program)}`);
        }
        return program;
    }
}
