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

const FRAGMENT_SHADER = `
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec2 ndc;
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

vec4 look(sampler2D image, vec2 uv) {
    if (uv.y < 0.0 || uv.y > 1.0) return vec4(background, 1.0);
    return texture2D(image, vec2(fract(uv.x), uv.y));
}

void main() {
    vec3 d = forward + ndc.x * spread.x * right + ndc.y * spread.y * up;
    float lon = atan(d.x, d.z);
    float lat = atan(d.y, length(d.xz));
    vec2 uv = vec2(lon / (2.0 * PI) + 0.5, (latTop - lat) / latRange);
    vec4 colour = look(picture, uv);
    if (blend < 1.0) colour = mix(look(previous, uv), colour, blend);
    gl_FragColor = colour;
}`;

export class RendererError extends Error {}

export class PanoramaRenderer {
    constructor(canvas) {
        this.canvas = canvas;
        const options = { antialias: false, preserveDrawingBuffer: true, alpha: false };
        const gl = canvas.getContext('webgl2', options) || canvas.getContext('webgl', options);
        if (!gl) throw new RendererError('This browser cannot draw 3D graphics (WebGL is off or missing).');
        this.gl = gl;
        this.webgl2 = typeof WebGL2RenderingContext !== 'undefined' && gl instanceof WebGL2RenderingContext;
        this.maxTextureSize = gl.getParameter(gl.MAX_TEXTURE_SIZE);
        this.program = this.buildProgram();
        this.textures = [this.createTexture(), this.createTexture()];
        this.current = 0;
        this.blend = 1;
        this.background = [0, 0, 0];
        this.extent = { latTop: 90, latRange: 180 };
        const buffer = gl.createBuffer();
        gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
        gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
        const position = gl.getAttribLocation(this.program, 'position');
        gl.enableVertexAttribArray(position);
        gl.vertexAttribPointer(position, 2, gl.FLOAT, false, 0, 0);
    }

    setBackground(rgb) {
        this.background = rgb.map((c) => c / 255);
    }

    // The vertical extent of the panorama in degrees (180 for a sphere).
    setExtent(degrees) {
        this.extent = { latTop: degrees / 2, latRange: degrees };
    }

    // Shows a new picture; with `fade` the old one stays beneath until blendTo reaches 1.
    setPicture(bitmap, fade) {
        const next = fade ? 1 - this.current : this.current;
        const gl = this.gl;
        gl.activeTexture(gl.TEXTURE0);
        gl.bindTexture(gl.TEXTURE_2D, this.textures[next]);
        gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
        this.previous = this.current;
        this.current = next;
        this.blend = fade ? 0 : 1;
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
        gl.bindTexture(gl.TEXTURE_2D, this.textures[this.current]);
        gl.uniform1i(this.location('picture'), 0);
        gl.activeTexture(gl.TEXTURE1);
        gl.bindTexture(gl.TEXTURE_2D, this.textures[this.previous ?? this.current]);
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
