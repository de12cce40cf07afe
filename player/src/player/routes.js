// The tour's routes and where a step leads: pure logic over the parsed configuration.
// A route is one path of the tour: its walk lines (one, or its web chunks in order) and its
// line on the map; routes follow the map's order. A position is { walk, frame }: a walk line
// and a frame of its video.
import { clamp } from './geometry.js';

const FOV_MIN = 10;
const FOV_MAX = 150;

export function normalisePath(path) {
    return (path || '').replace(/\\/g, '/').trim().toLowerCase();
}

export class Routes {
    // `config`: { walkLines, map: { lines } } as parseConfig gives them.
    constructor(config) {
        this.walkLines = config.walkLines;
        const byVideo = new Map();
        this.walkLines.forEach((w) => byVideo.set(normalisePath(w.flv), w.index));
        const used = new Set();
        this.list = [];
        config.map.lines.forEach((line, lineIndex) => {
            const members = line.flvs.map((f) => byVideo.get(normalisePath(f))).filter((i) => i !== undefined && !used.has(i));
            if (members.length === 0) return;
            members.forEach((i) => used.add(i));
            this.list.push({ walkLines: members, mapLine: lineIndex });
        });
        for (const w of this.walkLines) {
            if (used.has(w.index)) continue;
            const last = this.list[this.list.length - 1];
            if (w.name === '' && last && last.mapLine === null) last.walkLines.push(w.index);
            else this.list.push({ walkLines: [w.index], mapLine: null });
            used.add(w.index);
        }
        this.of = new Map();
        this.list.forEach((route, r) => route.walkLines.forEach((w, chunk) => this.of.set(w, { route: r, chunk })));
    }

    get count() {
        return this.list.length;
    }

    walkLine(index) {
        return this.walkLines[index];
    }

    routeIndex(position) {
        return this.of.get(position.walk).route;
    }

    route(position) {
        return this.list[this.routeIndex(position)];
    }

    name(routeIndex) {
        return this.walkLine(this.list[routeIndex].walkLines[0]).name || `Path ${routeIndex + 1}`;
    }

    // Number of scenes of a route (all its chunks).
    length(routeIndex) {
        return this.list[routeIndex].walkLines.reduce((sum, w) => sum + this.walkLine(w).frameCount, 0);
    }

    // Position of a scene within its whole path (key points count this way).
    pathTime(position) {
        const { route, chunk } = this.of.get(position.walk);
        let time = position.frame;
        for (let c = 0; c < chunk; c++) time += this.walkLine(this.list[route].walkLines[c]).frameCount;
        return time;
    }

    positionAt(routeIndex, time) {
        const route = this.list[routeIndex];
        let rest = Math.max(0, time);
        for (const w of route.walkLines) {
            const count = this.walkLine(w).frameCount;
            if (rest < count) return { walk: w, frame: rest };
            rest -= count;
        }
        const last = route.walkLines[route.walkLines.length - 1];
        return { walk: last, frame: this.walkLine(last).frameCount - 1 };
    }

    first() {
        return { walk: this.list[0].walkLines[0], frame: 0 };
    }

    // The next (+1) or previous (-1) scene of a walk: along the path, round a looping path,
    // else on to the neighbouring path; null at either end of the tour.
    step(position, direction) {
        const walk = this.walkLine(position.walk);
        const frame = position.frame + direction;
        if (frame >= 0 && frame < walk.frameCount) return { walk: position.walk, frame };
        const { route, chunk } = this.of.get(position.walk);
        const members = this.list[route].walkLines;
        const lastOf = (w) => ({ walk: w, frame: this.walkLine(w).frameCount - 1 });
        if (direction > 0) {
            if (chunk + 1 < members.length) return { walk: members[chunk + 1], frame: 0 };
            if (this.walkLine(members[0]).loop) return { walk: members[0], frame: 0 };
            if (route + 1 < this.list.length) return { walk: this.list[route + 1].walkLines[0], frame: 0 };
            return null;
        }
        if (chunk > 0) return lastOf(members[chunk - 1]);
        if (this.walkLine(members[0]).loop) return lastOf(members[members.length - 1]);
        if (route > 0) {
            const previous = this.list[route - 1].walkLines;
            return lastOf(previous[previous.length - 1]);
        }
        return null;
    }

    initialView(walkIndex) {
        const w = this.walkLine(this.list[this.of.get(walkIndex).route].walkLines[0]);
        return { pan: w.initPan, tilt: w.initTilt, fov: w.initFov };
    }

    // The walk line a scene link's video names, or undefined.
    findVideo(video) {
        return this.walkLines.find((w) => normalisePath(w.flv) === normalisePath(video));
    }

    // Tilt and zoom limits of the walk line of `position` in a panorama of `extent` degrees.
    limits(position, extent) {
        const w = position ? this.walkLine(position.walk) : null;
        const half = extent / 2;
        let minTilt = w ? clamp(w.minTilt, -half, half) : -half;
        let maxTilt = w ? clamp(w.maxTilt, -half, half) : half;
        if (maxTilt - minTilt < 1) {
            minTilt = -half;
            maxTilt = half;
        }
        return { minTilt, maxTilt, fovMin: FOV_MIN, fovMax: extent < 180 ? Math.min(FOV_MAX, extent) : FOV_MAX };
    }
}

// A shared address names a view: "#path=2&scene=3&pan=40&tilt=-5&fov=70", paths and scenes
// counted from 1 as the player shows them. Returns null when the address names no scene.
export function parseLink(hash) {
    const params = new URLSearchParams((hash || '').replace(/^#/, ''));
    const whole = (name) => {
        const v = Number(params.get(name));
        return params.has(name) && Number.isInteger(v) && v >= 1 ? v : null;
    };
    const angle = (name) => {
        const v = params.get(name) === null || params.get(name) === '' ? NaN : Number(params.get(name));
        return Number.isFinite(v) ? v : null;
    };
    const path = whole('path');
    if (path === null) return null;
    return { path, scene: whole('scene') ?? 1, pan: angle('pan'), tilt: angle('tilt'), fov: angle('fov') };
}

export function formatLink(path, scene, view) {
    const round = (v) => String(Math.round(v * 10) / 10);
    return `#path=${path}&scene=${scene}&pan=${round(view.pan)}&tilt=${round(view.tilt)}&fov=${round(view.fov)}`;
}

// Where a parsed link leads: { position, view } (view values not named stay null), or null
// when the tour has no such path.
export function resolveLink(routes, link) {
    if (!link || link.path > routes.count) return null;
    const routeIndex = link.path - 1;
    const scene = Math.min(link.scene, routes.length(routeIndex)) - 1;
    const position = routes.positionAt(routeIndex, scene);
    return { position, view: { pan: link.pan, tilt: link.tilt, fov: link.fov } };
}

// The view a resolved link names, with `base` filling in what it leaves out.
export function linkedView(linked, base) {
    const { pan, tilt, fov } = linked.view;
    return { pan: pan ?? base.pan, tilt: tilt ?? base.tilt, fov: fov ?? base.fov };
}

// Addresses a hotspot may open: web pages, mail, and files of the tour itself (the same
// origin and scheme as the page); never a script or data address.
const OPENABLE_SCHEMES = ['http:', 'https:', 'mailto:'];
export function isOpenableAddress(url, page) {
    const sameSite = url.origin === page.origin && url.protocol === page.protocol;
    return OPENABLE_SCHEMES.includes(url.protocol) || sameSite;
}
