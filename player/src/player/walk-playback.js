// The walk along the paths: a step at the tour's pace while walking, and the steps and jumps
// the viewer asks for (previous and next, the progress bar, the scene strip, the map).
import { clamp } from './geometry.js';

export class WalkPlayback {
    constructor(player) {
        this.player = player;
        this.walking = false;
        this.timer = null;
    }

    play() {
        const p = this.player;
        if (this.walking || !p.position) return;
        p.guided.stop();
        this.walking = true;
        p.updateControls();
        this.schedule();
    }

    pause() {
        const walked = this.walking;
        this.walking = false;
        clearTimeout(this.timer);
        this.player.updateControls();
        if (walked) this.player.sharpen();
    }

    toggle() {
        if (this.walking) this.pause();
        else this.play();
    }

    schedule() {
        clearTimeout(this.timer);
        this.timer = setTimeout(() => this.player.guard(this.step()), 1000 / this.player.config.system.panoFps);
    }

    async step() {
        if (!this.walking) return;
        const p = this.player;
        const next = p.routes.step(p.position, 1);
        if (!next) {
            this.pause();
            return;
        }
        await p.goTo(next, { fade: true, walkStep: true });
        if (this.walking) this.schedule();
    }

    // After a jump while walking, the walk goes on from there.
    async moveTo(target, options) {
        await this.player.goTo(target, options);
        if (this.walking) this.schedule();
    }

    async stepScene(direction) {
        const p = this.player;
        const from = p.pending || p.position;
        const target = from && p.routes.step(from, direction);
        if (target) await this.moveTo(target, { fade: true });
    }

    async jumpInRoute(time) {
        const p = this.player;
        if (!p.position) return;
        const routeIndex = p.routes.routeIndex(p.position);
        const target = p.routes.positionAt(routeIndex, clamp(time, 0, p.routes.length(routeIndex) - 1));
        if (target.walk === p.position.walk && target.frame === p.position.frame) return;
        await this.moveTo(target, { fade: true });
    }

    async jumpToMapPoint(lineIndex, time) {
        const p = this.player;
        const routeIndex = p.routes.list.findIndex((r) => r.mapLine === lineIndex);
        if (routeIndex < 0) return;
        const position = p.routes.positionAt(routeIndex, time);
        const sameRoute = p.position && p.routes.routeIndex(p.position) === routeIndex;
        await this.moveTo(position, { fade: true, view: sameRoute ? p.view : p.routes.initialView(position.walk) });
    }
}
