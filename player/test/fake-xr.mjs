// A stand-in for a headset: two eyes side by side on the page's canvas, looking ahead from the
// start; window.fakeXr.select(direction) selects along a direction (WebXR axes).
// Put into a page with page.addInitScript(fakeXr).
export function fakeXr() {
    const listeners = {};
    const identity = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
    // A 90 degree high view; as wide as the eye's half of the canvas.
    const projection = (canvas) => new Float32Array([canvas.height / Math.floor(canvas.width / 2), 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.0002, -1, 0, 0, -0.2, 0]);
    const pointer = { targetRaySpace: { matrix: identity }, targetRayMode: 'tracked-pointer', handedness: 'right' };
    const session = {
        inputSources: [pointer],
        ended: false,
        updateRenderState(state) { this.layer = state.baseLayer; },
        requestReferenceSpace: async () => ({}),
        addEventListener: (type, f) => { (listeners[type] = listeners[type] || []).push(f); },
        requestAnimationFrame(callback) { return requestAnimationFrame((t) => !this.ended && callback(t, frame)); },
        async end() { this.ended = true; (listeners.end || []).forEach((f) => f({})); },
    };
    const frame = {
        session,
        getViewerPose: () => ({ views: ['left', 'right'].map((eye) => ({ eye, projectionMatrix: projection(session.layer.gl.canvas), transform: { matrix: identity } })) }),
        getPose: (space) => ({ transform: { matrix: space.matrix } }),
    };
    window.XRWebGLLayer = class {
        constructor(s, gl) { this.gl = gl; this.framebuffer = null; }
        getViewport(view) {
            const { width, height } = this.gl.canvas;
            return { x: view.eye === 'left' ? 0 : Math.floor(width / 2), y: 0, width: Math.floor(width / 2), height };
        }
    };
    // No runtime stands behind the context here.
    for (const kind of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) if (kind) kind.prototype.makeXRCompatible = async () => {};
    Object.defineProperty(navigator, 'xr', { value: {
        isSessionSupported: async (mode) => mode === 'immersive-vr',
        requestSession: async () => session,
    } });
    window.fakeXr = {
        session,
        select([x, y, z]) {
            // A pose whose -z axis is the direction: columns x, y, z of an orthonormal frame.
            const back = [-x, -y, -z];
            const side = Math.abs(back[1]) < 0.9 ? [0, 1, 0] : [1, 0, 0];
            const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
            const norm = (v) => v.map((c) => c / Math.hypot(...v));
            const right = norm(cross(side, back));
            const up = cross(back, right);
            pointer.targetRaySpace = { matrix: [...right, 0, ...up, 0, ...back, 0, 0, 0, 0, 1] };
            (listeners.select || []).forEach((f) => f({ frame, inputSource: pointer }));
        },
    };
}

