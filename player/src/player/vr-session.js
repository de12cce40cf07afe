// A VR headset (WebXR): the scene around the viewer, the hotspots and the walk's controls as
// discs in the scene, chosen with the controller's or the gaze's select. Ahead below the
// horizon is the next scene, behind the previous one, straight down the way out.
import { DEG, directionOf, pixelToAngles } from './geometry.js';

const HOTSPOT = [1, 0.55, 0];
const NEXT = [0.2, 0.8, 0.3];
const PREVIOUS = [0.3, 0.55, 1];
const EXIT = [0.85, 0.15, 0.15];
const CONTROL_RADIUS = 6;
const POINTER_RADIUS = 0.7;

export class VrSession {
    static async supported() {
        try {
            return !!(navigator.xr && await navigator.xr.isSessionSupported('immersive-vr'));
        } catch {
            return false;
        }
    }

    // `player`: { view, renderer, hotspots, routes, position, runAction(action), stepScene(d), onVrChange() }.
    constructor(player) {
        this.player = player;
        this.session = null;
        this.frames = 0;
    }

    get active() {
        return !!this.session;
    }

    async enter() {
        if (this.session) return;
        const gl = this.player.renderer.gl;
        const session = await navigator.xr.requestSession('immersive-vr');
        try {
            if (gl.makeXRCompatible) await gl.makeXRCompatible();
            this.layer = new XRWebGLLayer(session, gl);
            session.updateRenderState({ baseLayer: this.layer });
            this.space = await session.requestReferenceSpace('local');
        } catch (error) {
            session.end().catch(() => {});
            throw error;
        }
        this.session = session;
        session.addEventListener('end', () => {
            this.session = null;
            this.player.onVrChange();
        });
        session.addEventListener('select', (event) => this.select(event));
        session.requestAnimationFrame((time, frame) => this.frame(frame));
        this.player.onVrChange();
    }

    exit() {
        if (this.session) this.session.end().catch(() => {});
    }

    frame(frame) {
        const session = this.session;
        if (!session) return;
        session.requestAnimationFrame((time, next) => this.frame(next));
        const pose = frame.getViewerPose(this.space);
        if (!pose) return;
        const gl = this.player.renderer.gl;
        gl.bindFramebuffer(gl.FRAMEBUFFER, this.layer.framebuffer);
        const marks = [...this.targets().map((t) => ({ direction: t.direction, radius: t.radius, colour: t.colour })), ...this.pointers(frame)];
        const yaw = this.player.view.pan;
        for (const view of pose.views) {
            const p = view.projectionMatrix;
            this.player.renderer.drawEye(eyeRays(p, view.transform.matrix, yaw), this.layer.getViewport(view), 2 * Math.atan(1 / p[5]) / DEG, marks);
        }
        gl.bindFramebuffer(gl.FRAMEBUFFER, null);
        this.frames++;
    }

    // What can be selected in the scene on show, with its direction in the panorama's frame.
    targets() {
        const p = this.player;
        if (!p.position || !p.scene) return [];
        const list = p.hotspots.items.filter((item) => item.hotspot.action).map((item) => {
            const b = item.hotspot.bounds;
            const centre = pixelToAngles(b.x + b.width / 2, b.y + b.height / 2, p.scene);
            const corner = pixelToAngles(b.x, b.y, p.scene);
            // Drawn as a disc inside the hotspot's bounds; selected anywhere over them.
            const reach = Math.max(2, Math.hypot(centre.lon - corner.lon, centre.lat - corner.lat));
            return { direction: directionOf(centre.lon, centre.lat), radius: reach / 2, reach, colour: HOTSPOT, run: () => p.runAction(item.hotspot.action) };
        });
        const ahead = p.view.pan;
        if (p.routes.step(p.position, 1)) list.push({ direction: directionOf(ahead, -40), radius: CONTROL_RADIUS, colour: NEXT, run: () => p.guard(p.playback.stepScene(1)) });
        if (p.routes.step(p.position, -1)) list.push({ direction: directionOf(ahead + 180, -40), radius: CONTROL_RADIUS, colour: PREVIOUS, run: () => p.guard(p.playback.stepScene(-1)) });
        list.push({ direction: [0, -1, 0], radius: CONTROL_RADIUS * 1.5, colour: EXIT, run: () => this.exit() });
        return list;
    }

    // Where each controller (or the gaze) points, as a small white disc.
    pointers(frame) {
        const marks = [];
        for (const source of this.session.inputSources || []) {
            const pose = source.targetRaySpace && frame.getPose(source.targetRaySpace, this.space);
            if (pose) marks.push({ direction: this.pointing(pose.transform.matrix), radius: POINTER_RADIUS, colour: [1, 1, 1] });
        }
        return marks;
    }

    // The panorama direction a pose looks along (its -z axis).
    pointing(matrix) {
        return toPanorama([-matrix[8], -matrix[9], -matrix[10]], this.player.view.pan);
    }

    select(event) {
        const pose = event.frame.getPose(event.inputSource.targetRaySpace, this.space);
        if (!pose) return;
        const target = pick(this.targets(), this.pointing(pose.transform.matrix));
        if (target) target.run();
    }
}

// The target whose reach (its disc, where no `reach` is given) holds `direction`, the nearest
// centre first.
export function pick(targets, direction) {
    let best = null;
    let bestCos = -2;
    for (const t of targets) {
        const c = t.direction[0] * direction[0] + t.direction[1] * direction[1] + t.direction[2] * direction[2];
        if (c >= Math.cos((t.reach || t.radius) * DEG) && c > bestCos) {
            best = t;
            bestCos = c;
        }
    }
    return best;
}

// A WebXR direction (right-handed, -z ahead) in the panorama's frame (z ahead at pan 0),
// turned so that the headset's starting direction looks at pan `yaw`.
export function toPanorama([x, y, z], yaw) {
    const c = Math.cos(yaw * DEG);
    const s = Math.sin(yaw * DEG);
    return [x * c - z * s, y, -x * s - z * c];
}

// The ray matrix (column-major 3 x 3) of one eye: a screen position (x, y, 1) of the eye's
// viewport to its direction in the panorama's frame. Only the rotation of the pose counts:
// the panorama is infinitely far.
export function eyeRays(projection, transform, yaw) {
    const p = projection;
    // The eye's own ray of (x, y, 1): columns (1/p0, 0, 0), (0, 1/p5, 0), (p8/p0, p9/p5, -1).
    const eye = [[1 / p[0], 0, 0], [0, 1 / p[5], 0], [p[8] / p[0], p[9] / p[5], -1]];
    const rotate = (v) => [
        transform[0] * v[0] + transform[4] * v[1] + transform[8] * v[2],
        transform[1] * v[0] + transform[5] * v[1] + transform[9] * v[2],
        transform[2] * v[0] + transform[6] * v[1] + transform[10] * v[2],
    ];
    return new Float32Array(eye.flatMap((column) => toPanorama(rotate(column), yaw)));
}
