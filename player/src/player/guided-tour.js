// The guided tour: every path in the tour's order, each walked scene by scene with a pause
// and a slow pan at every scene (the path's sound plays with it). The viewer's first touch,
// click or key stops it; its control goes on from the scene on show.
const PAN_DEGREES_PER_SECOND = 5;
const MIN_DWELL_MS = 900;

export class GuidedTour {
    // `control()`: the control that starts and stops it (its own presses do not stop it).
    constructor(player, root, control) {
        this.player = player;
        this.active = false;
        this.run = 0;
        const interrupt = (event) => {
            if (!this.active) return;
            const own = control();
            if (own && own.contains(event.target)) return;
            this.stop();
        };
        for (const type of ['pointerdown', 'keydown', 'wheel']) root.addEventListener(type, interrupt, { capture: true, passive: true });
        document.addEventListener('keydown', interrupt, { capture: true });
    }

    // How long it stays at a scene: longer on a slow tour.
    dwell() {
        return Math.max(MIN_DWELL_MS, 8000 / this.player.config.system.panoFps);
    }

    toggle() {
        if (this.active) this.stop();
        else this.start();
    }

    start() {
        const p = this.player;
        if (this.active || !p.position) return;
        p.playback.pause();
        this.active = true;
        const token = ++this.run;
        p.updateControls();
        // At the end of the tour it starts again from the first scene.
        const from = this.next(p.position) ? p.position : p.routes.first();
        p.guard(this.tour(token, from));
    }

    stop() {
        if (!this.active) return;
        this.active = false;
        this.run++;
        this.player.updateControls();
    }

    // The scene after `position`: the next along its path, else the first of the next path;
    // null after the last scene of the last path. A looping path is walked once.
    next(position) {
        const routes = this.player.routes;
        const route = routes.routeIndex(position);
        const time = routes.pathTime(position);
        if (time + 1 < routes.length(route)) return routes.positionAt(route, time + 1);
        if (route + 1 < routes.count) return routes.positionAt(route + 1, 0);
        return null;
    }

    async tour(token, from) {
        const p = this.player;
        const current = () => token === this.run;
        if (p.position.walk !== from.walk || p.position.frame !== from.frame) {
            await p.goTo(from, { fade: true, view: p.routes.initialView(from.walk), wanted: current });
        }
        while (current()) {
            await this.pan(this.dwell(), current);
            if (!current()) return;
            const next = this.next(p.position);
            if (!next) break;
            const newRoute = p.routes.routeIndex(next) !== p.routes.routeIndex(p.position);
            // A stop while the next scene's tiles come leaves the scene on show.
            await p.goTo(next, { fade: true, view: newRoute ? p.routes.initialView(next.walk) : undefined, wanted: current });
        }
        if (current()) this.stop();
    }

    // A slow turn to the right for `duration` ms, or only a wait where motion is reduced.
    async pan(duration, current) {
        const p = this.player;
        if (p.animation.reduced) {
            await new Promise((resolve) => setTimeout(resolve, duration));
            return;
        }
        const start = performance.now();
        let last = start;
        await new Promise((resolve) => {
            const tick = (now) => {
                if (!current() || now - start >= duration) {
                    resolve();
                    return;
                }
                p.setView({ ...p.view, pan: p.view.pan + ((now - last) / 1000) * PAN_DEGREES_PER_SECOND });
                last = now;
                requestAnimationFrame(tick);
            };
            requestAnimationFrame(tick);
        });
    }
}
