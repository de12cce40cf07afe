// Timed changes of what the player draws: the fade between scenes and a turn of the view.
// Where the viewer asks for reduced motion (and in a headset) they become cuts.
import { wrapPan } from './geometry.js';

export class ViewAnimation {
    // `target`: { view, draw(), invalidate(), headset() }.
    constructor(target) {
        this.target = target;
        this.query = typeof matchMedia === 'function' ? matchMedia('(prefers-reduced-motion: reduce)') : null;
    }

    get reduced() {
        return (this.query && this.query.matches) || this.target.headset();
    }

    // Calls `frame(t)` for t from 0 to 1 over `duration` ms, drawing after each.
    run(duration, frame) {
        return new Promise((resolve) => {
            if (duration <= 0 || this.reduced) {
                frame(1);
                this.target.invalidate();
                resolve();
                return;
            }
            const start = performance.now();
            const tick = (now) => {
                const t = Math.min(1, (now - start) / duration);
                frame(t);
                this.target.draw();
                if (t < 1) requestAnimationFrame(tick);
                else resolve();
            };
            requestAnimationFrame(tick);
        });
    }

    // Turns the view to `to` with an ease in and out; `ease: false` turns at an even pace.
    turn(to, duration, { ease = true } = {}) {
        const from = { ...this.target.view };
        const panDelta = wrapPan(to.pan - from.pan);
        const shape = ease ? (t) => (t < 0.5 ? 2 * t * t : 1 - (-2 * t + 2) ** 2 / 2) : (t) => t;
        return this.run(duration, (t) => {
            const e = shape(t);
            this.target.view = {
                pan: wrapPan(from.pan + panDelta * e),
                tilt: from.tilt + (to.tilt - from.tilt) * e,
                fov: from.fov + (to.fov - from.fov) * e,
            };
        });
    }
}
