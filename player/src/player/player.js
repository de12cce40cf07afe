// The tour player: reads the published tour beside the page and shows it in the page's block.
import css from './player.css';
import { ConfigError, isSet, parseConfig } from './config.js';
import { FileAccessError, readBytes } from './files.js';
import { clamp, limitView, verticalExtent, wrapPan } from './geometry.js';
import { HotspotLayer } from './hotspots.js';
import { ICONS } from './icons.js';
import { MapPanel } from './map.js';
import { PanoramaRenderer } from './renderer.js';
import { FALLBACK_SKIN, applyTheme, computeLayout, readSkin } from './skin.js';
import { WalkVideo } from './video.js';
import { ZipArchive } from './zip.js';
import { fileAccessMessage } from '../messages.js';
import { BackgroundSound } from './sound.js';

const FOV_MIN = 10;
const FOV_MAX = 150;
const FADE_MS = 380;
const SCENE_CACHE = 10;
const KEY_STEP = 4;
const IMAGE_TYPES = /\.(png|jpe?g|gif|svg|webp|bmp)$/i;

export class Player {
    // `settings`: { width, height, variables: { iniFile, lwImg }, background, byRange }
    constructor(host, settings) {
        this.host = host;
        this.settings = settings;
        this.width = settings.width;
        this.height = settings.height;
        this.skin = FALLBACK_SKIN;
        this.view = { pan: 0, tilt: 0, fov: 90 };
        this.position = null;
        this.walking = false;
        this.navigation = 0;
        this.scenes = new Map();
        this.videos = new Map();
        this.fullScreen = false;
        this.soundOn = true;
        this.buildFrame();
    }

    async run() {
        try {
            await this.load();
        } catch (error) {
            console.error(error);
            this.showError(error);
        }
    }

    async load() {
        const variables = this.settings.variables;
        const config = parseConfig((await readBytes(variables.iniFile || 'config.bin')).bytes);
        this.config = config;
        const system = config.system;
        this.archive = new ZipArchive((await readBytes(system.resFilePath)).bytes);
        this.applySkin(readSkin(await this.archive.readText(system.skinFilePath)));
        await this.showWaiting(variables.lwImg, system.waitSwf);
        if (!system.width || !system.height || config.walkLines.length === 0) {
            throw new ConfigError('This tour has no scenes yet.');
        }
        this.scene = { width: system.width, height: system.height, extent: verticalExtent(system.panoKind, system.width, system.height) };
        this.renderer.setExtent(this.scene.extent);
        this.buildRoutes();
        await this.setUpFullScreenBar();
        await this.setUpMap();
        this.updateControls();
        const first = { walk: this.routes[0].walkLines[0], frame: 0 };
        await this.goTo(first, { view: this.initialView(first.walk) });
        this.loading.classList.add('vct-done');
        this.root.dataset.state = 'ready';
        if (system.isAutoRunWalkLine) this.play();
    }

    // ---- frame, skin and layout ----

    buildFrame() {
        const root = element('div', 'vct-player');
        root.tabIndex = 0;
        root.style.width = `${this.width}px`;
        root.style.height = `${this.height}px`;
        root.dataset.state = 'loading';
        if (!document.getElementById('vct-player-style')) {
            const style = document.createElement('style');
            style.id = 'vct-player-style';
            style.textContent = css;
            document.head.appendChild(style);
        }
        this.root = root;
        this.title = element('div', 'vct-title', root);
        this.tourLabel = element('span', 'vct-tour', this.title);
        this.sceneLabel = element('span', 'vct-scene-label', this.title);
        this.viewer = element('div', 'vct-viewer', root);
        const canvas = element('canvas', 'vct-canvas', this.viewer);
        this.hotspotLayer = element('div', 'vct-hotspots', this.viewer);
        this.mapPanel = element('div', 'vct-map', this.viewer);
        this.controls = element('div', 'vct-controls', root);
        this.hint = element('div', 'vct-hint', root);
        this.loading = element('div', 'vct-overlay-screen vct-loading', root);
        this.loading.innerHTML = '<div class="vct-loading-picture"><div class="vct-spinner"></div></div><div class="vct-loading-text">Loading tour…</div>';
        this.host.replaceChildren(root);
        this.renderer = new PanoramaRenderer(canvas);
        this.hotspots = new HotspotLayer(this.hotspotLayer, this.hint, { url: (name) => this.archive.url(name) }, (action) => this.runAction(action));
        this.sound = new BackgroundSound(root);
        this.buildControls();
        this.bindInput();
        applyTheme(root, this.skin.theme);
        this.layout();
        new ResizeObserver(() => this.layout()).observe(root);
        document.addEventListener('fullscreenchange', () => {
            this.fullScreen = document.fullscreenElement === root;
            this.layout();
            this.updateControls();
        });
    }

    applySkin(skin) {
        this.skin = skin;
        this.root.dataset.skin = skin.name;
        applyTheme(this.root, skin.theme);
        const rgb = skin.theme.sceneBackground;
        if (Array.isArray(rgb)) this.renderer.setBackground(rgb);
        this.layout();
    }

    layout() {
        const width = this.fullScreen ? this.root.clientWidth : this.width;
        const height = this.fullScreen ? this.root.clientHeight : this.height;
        const plan = computeLayout(this.skin, width, height, this.fullScreen);
        const v = plan.viewer;
        place(this.viewer, v);
        this.viewerSize = { width: v.width, height: v.height };
        this.renderer.resize(v.width, v.height);
        const inset = 12;
        this.title.classList.toggle('vct-overlay', plan.title.overlay);
        if (plan.title.overlay) {
            this.viewer.appendChild(this.title);
            Object.assign(this.title.style, { left: `${inset}px`, top: `${inset}px`, width: '', height: '' });
        } else {
            this.root.insertBefore(this.title, this.viewer);
            place(this.title, plan.title);
        }
        this.controls.classList.toggle('vct-overlay', plan.controls.overlay);
        if (plan.controls.overlay) {
            this.viewer.appendChild(this.controls);
            Object.assign(this.controls.style, { left: '50%', top: '', bottom: `${inset}px`, width: '', height: '', transform: 'translateX(-50%)' });
        } else {
            this.root.appendChild(this.controls);
            place(this.controls, plan.controls);
            this.controls.style.bottom = '';
            this.controls.style.transform = '';
        }
        this.placeMap(plan.title.overlay);
        this.invalidate();
    }

    placeMap(titleOverlay) {
        const corner = this.skin.layout.map || 'top-left';
        const inset = 12;
        const style = this.mapPanel.style;
        style.left = style.right = style.top = style.bottom = '';
        const [vertical, horizontal] = corner.split('-');
        style[horizontal === 'right' ? 'right' : 'left'] = `${inset}px`;
        const belowTitle = titleOverlay && vertical === 'top' && horizontal === 'left' ? 52 : inset;
        const overlayBar = this.controls.parentElement === this.viewer ? 62 : 0;
        const fab = this.skin.layout.mapButton === 'floating' ? 58 : 0;
        style[vertical === 'bottom' ? 'bottom' : 'top'] = `${vertical === 'bottom' ? inset + Math.max(overlayBar, fab) : belowTitle}px`;
        if (this.map) {
            const { width, height } = this.viewerSize;
            this.map.resize(Math.min(width * 0.36, 340), Math.min(height * 0.5, 260));
            if (this.position) this.showMarker();
        }
    }

    // ---- loading window ----

    async showWaiting(lwImg, waitSwf) {
        const holder = this.loading.querySelector('.vct-loading-picture');
        let url = null;
        if (lwImg && IMAGE_TYPES.test(lwImg)) url = encodePath(lwImg);
        else if (waitSwf && waitSwf !== 'images/') {
            const svg = await this.archive.readText(waitSwf);
            if (svg && svg.includes('<svg')) url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
        }
        if (!url) return;
        const img = new Image();
        img.alt = '';
        img.src = url;
        holder.replaceChildren(img);
    }

    showError(error) {
        this.root.dataset.state = 'error';
        this.loading.classList.add('vct-done');
        const box = element('div', 'vct-overlay-screen vct-message', this.root);
        if (error instanceof FileAccessError) {
            const message = fileAccessMessage(decodeURIComponent(location.pathname.split('/').pop()));
            box.innerHTML = `<h2>${message.title}</h2><p>${message.html}</p>`;
            return;
        }
        const title = element('h2', '', box);
        title.textContent = 'This tour cannot be shown';
        const text = element('p', '', box);
        text.textContent = error && error.message ? error.message : String(error);
    }

    // ---- tour structure ----

    // A route is one path of the tour: its walk lines (one, or its web chunks in order) and
    // its line on the map; routes follow the map's order.
    buildRoutes() {
        const walkLines = this.config.walkLines;
        const byVideo = new Map();
        walkLines.forEach((w) => byVideo.set(normalise(w.flv), w.index));
        const used = new Set();
        this.routes = [];
        this.config.map.lines.forEach((line, lineIndex) => {
            const members = line.flvs.map((f) => byVideo.get(normalise(f))).filter((i) => i !== undefined && !used.has(i));
            if (members.length === 0) return;
            members.forEach((i) => used.add(i));
            this.routes.push({ walkLines: members, mapLine: lineIndex });
        });
        for (const w of walkLines) {
            if (used.has(w.index)) continue;
            const last = this.routes[this.routes.length - 1];
            if (w.name === '' && last && last.mapLine === null) last.walkLines.push(w.index);
            else this.routes.push({ walkLines: [w.index], mapLine: null });
            used.add(w.index);
        }
        this.routeOf = new Map();
        this.routes.forEach((route, r) => route.walkLines.forEach((w, chunk) => this.routeOf.set(w, { route: r, chunk })));
    }

    walkLine(index) {
        return this.config.walkLines[index];
    }

    routeName(route) {
        return this.walkLine(route.walkLines[0]).name || `Path ${this.routes.indexOf(route) + 1}`;
    }

    // Position of a scene within its whole path (key points count this way).
    pathTime(position) {
        const { route, chunk } = this.routeOf.get(position.walk);
        let time = position.frame;
        for (let c = 0; c < chunk; c++) time += this.walkLine(this.routes[route].walkLines[c]).frameCount;
        return time;
    }

    positionAt(routeIndex, time) {
        const route = this.routes[routeIndex];
        let rest = time;
        for (const w of route.walkLines) {
            const count = this.walkLine(w).frameCount;
            if (rest < count) return { walk: w, frame: Math.max(0, rest) };
            rest -= count;
        }
        const last = route.walkLines[route.walkLines.length - 1];
        return { walk: last, frame: this.walkLine(last).frameCount - 1 };
    }

    step(position, direction) {
        const walk = this.walkLine(position.walk);
        const frame = position.frame + direction;
        if (frame >= 0 && frame < walk.frameCount) return { walk: position.walk, frame };
        const { route, chunk } = this.routeOf.get(position.walk);
        const members = this.routes[route].walkLines;
        const lastOf = (w) => ({ walk: w, frame: this.walkLine(w).frameCount - 1 });
        if (direction > 0) {
            if (chunk + 1 < members.length) return { walk: members[chunk + 1], frame: 0 };
            if (this.walkLine(members[0]).loop) return { walk: members[0], frame: 0 };
            if (route + 1 < this.routes.length) return { walk: this.routes[route + 1].walkLines[0], frame: 0 };
            return null;
        }
        if (chunk > 0) return lastOf(members[chunk - 1]);
        if (this.walkLine(members[0]).loop) return lastOf(members[members.length - 1]);
        if (route > 0) {
            const previous = this.routes[route - 1].walkLines;
            return lastOf(previous[previous.length - 1]);
        }
        return null;
    }

    initialView(walkIndex) {
        const w = this.walkLine(this.routes[this.routeOf.get(walkIndex).route].walkLines[0]);
        return { pan: w.initPan, tilt: w.initTilt, fov: w.initFov };
    }

    limits() {
        const w = this.position ? this.walkLine(this.position.walk) : null;
        const half = this.scene ? this.scene.extent / 2 : 90;
        let minTilt = w ? clamp(w.minTilt, -half, half) : -half;
        let maxTilt = w ? clamp(w.maxTilt, -half, half) : half;
        if (maxTilt - minTilt < 1) {
            minTilt = -half;
            maxTilt = half;
        }
        return { minTilt, maxTilt, fovMin: FOV_MIN, fovMax: this.scene && this.scene.extent < 180 ? Math.min(FOV_MAX, this.scene.extent) : FOV_MAX };
    }

    // ---- scenes ----

    video(walkIndex) {
        const w = this.walkLine(walkIndex);
        if (!this.videos.has(w.flv)) {
            const maxWidth = this.renderer.maxTextureSize;
            this.videos.set(w.flv, new WalkVideo(encodePath(w.flv), w.timeStamps, w.frameCount, { byRange: this.settings.byRange, maxWidth }));
        }
        return this.videos.get(w.flv);
    }

    scenePicture(position) {
        const key = `${position.walk}:${position.frame}`;
        let entry = this.scenes.get(key);
        if (entry) this.scenes.delete(key);
        else entry = this.video(position.walk).scene(position.frame);
        this.scenes.set(key, entry);
        entry.catch(() => this.scenes.delete(key));
        while (this.scenes.size > SCENE_CACHE) this.scenes.delete(this.scenes.keys().next().value);
        return entry;
    }

    // Shows a scene; `view` opens it at that view, else the current view is kept. A walk
    // step (`walkStep`) is dropped when the walk was paused while the scene loaded.
    async goTo(position, { view, fade, walkStep } = {}) {
        const token = ++this.navigation;
        this.pending = position;
        let picture;
        try {
            picture = await this.scenePicture(position);
        } finally {
            if (token === this.navigation) this.pending = null;
        }
        if (token !== this.navigation || (walkStep && !this.walking)) return false;
        const routeChanged = !this.position || this.routeOf.get(this.position.walk).route !== this.routeOf.get(position.walk).route;
        this.position = position;
        this.renderer.setPicture(picture, !!fade);
        const decoder = this.video(position.walk).decoder;
        if (decoder) this.root.dataset.decoder = decoder.method;
        this.view = limitView(view || (routeChanged ? this.initialView(position.walk) : this.view), this.limits());
        const walk = this.walkLine(position.walk);
        await this.hotspots.show(walk.hotspots.filter((h) => h.time === position.frame), this.scene);
        this.showMarker();
        this.sound.setSource(walk.bgSound ? encodePath(walk.bgSound) : null);
        this.updateLabels();
        this.updateControls();
        if (fade) await this.animate(FADE_MS, (t) => this.renderer.setBlend(t));
        this.invalidate();
        const next = this.step(position, 1);
        if (next) this.scenePicture(next).catch(() => {});
        return true;
    }

    showMarker() {
        if (!this.map || !this.position) return;
        const route = this.routes[this.routeOf.get(this.position.walk).route];
        if (route.mapLine === null) return;
        this.map.setPosition(route.mapLine, this.pathTime(this.position), this.view.pan);
    }

    updateLabels() {
        const { route } = this.routeOf.get(this.position.walk);
        const r = this.routes[route];
        const total = r.walkLines.reduce((sum, w) => sum + this.walkLine(w).frameCount, 0);
        this.tourLabel.textContent = this.routeName(r);
        this.sceneLabel.textContent = `Scene ${this.pathTime(this.position) + 1} of ${total}`;
        Object.assign(this.root.dataset, {
            route: String(route),
            walk: String(this.position.walk),
            frame: String(this.position.frame),
            scene: String(this.pathTime(this.position)),
        });
    }

    // ---- walking ----

    play() {
        if (this.walking || !this.position) return;
        this.walking = true;
        this.updateControls();
        this.scheduleWalk();
    }

    pause() {
        this.walking = false;
        clearTimeout(this.walkTimer);
        this.updateControls();
    }

    scheduleWalk() {
        clearTimeout(this.walkTimer);
        this.walkTimer = setTimeout(() => this.walkStep(), 1000 / this.config.system.panoFps);
    }

    async walkStep() {
        if (!this.walking) return;
        const next = this.step(this.position, 1);
        if (!next) {
            this.pause();
            return;
        }
        try {
            await this.goTo(next, { fade: true, walkStep: true });
        } catch (error) {
            console.error(error);
            this.pause();
            return;
        }
        if (this.walking) this.scheduleWalk();
    }

    async stepScene(direction) {
        const from = this.pending || this.position;
        const target = from && this.step(from, direction);
        if (!target) return;
        await this.goTo(target, { fade: true });
        if (this.walking) this.scheduleWalk();
    }

    // ---- actions ----

    runAction(action) {
        if (action.kind === 'loadRoad') this.loadRoad(action);
        else if (action.kind === 'popupImage') this.popup(action.image);
        else if (action.kind === 'linkURL') openAddress(action.url, action.target);
    }

    // Turns to the link's last source view, then shows the destination scene at its view.
    async loadRoad(action) {
        const target = this.config.walkLines.find((w) => normalise(w.flv) === normalise(action.video));
        if (!target) {
            console.warn(`scene link to a missing video: ${action.video}`);
            return;
        }
        this.pause();
        const token = ++this.navigation;
        const frame = clamp(action.frame, 0, target.frameCount - 1);
        const position = { walk: target.index, frame };
        const picture = this.scenePicture(position);
        picture.catch(() => {});
        const source = action.source;
        const turnTo = limitView({
            pan: isSet(source.pan) ? source.pan : this.view.pan,
            tilt: isSet(source.tilt) ? source.tilt : this.view.tilt,
            fov: isSet(source.fov) ? source.fov : this.view.fov,
        }, this.limits());
        await this.animateView(turnTo, Math.max(0, action.time) * 1000);
        if (token !== this.navigation) return;
        const initial = this.initialView(target.index);
        const dest = action.dest;
        await this.goTo(position, {
            fade: true,
            view: {
                pan: isSet(dest.pan) ? dest.pan : initial.pan,
                tilt: isSet(dest.tilt) ? dest.tilt : initial.tilt,
                fov: isSet(dest.fov) ? dest.fov : initial.fov,
            },
        });
    }

    async popup(name) {
        const url = await this.archive.url(name);
        if (!url) {
            console.warn(`pop-up picture missing: ${name}`);
            return;
        }
        // Loaded and sized before it is put on; it keeps its own size unless the player is smaller.
        const img = element('img', '');
        img.alt = '';
        await new Promise((resolve) => {
            img.onload = img.onerror = resolve;
            img.src = url;
        });
        const room = { width: this.root.clientWidth - 48, height: this.root.clientHeight - 48 };
        const scale = Math.min(1, room.width / img.naturalWidth, room.height / img.naturalHeight);
        img.style.width = `${Math.floor(img.naturalWidth * scale)}px`;
        img.style.height = `${Math.floor(img.naturalHeight * scale)}px`;
        const overlay = element('div', 'vct-overlay-screen vct-popup', this.root);
        const frame = element('div', 'vct-popup-frame', overlay);
        frame.appendChild(img);
        const close = element('button', 'vct-popup-close', frame);
        close.type = 'button';
        close.title = 'Close';
        close.innerHTML = ICONS.close;
        const dismiss = () => {
            overlay.remove();
            URL.revokeObjectURL(url);
            this.root.focus();
        };
        close.addEventListener('click', dismiss);
        overlay.addEventListener('click', (event) => event.target === overlay && dismiss());
        overlay.addEventListener('pointerdown', (event) => event.stopPropagation());
        overlay.addEventListener('keydown', (event) => event.key === 'Escape' && dismiss());
        close.focus();
    }

    // ---- view and drawing ----

    setView(view) {
        this.view = limitView(view, this.limits());
        this.invalidate();
    }

    invalidate() {
        if (this.frameRequest) return;
        this.frameRequest = requestAnimationFrame(() => {
            this.frameRequest = null;
            this.draw();
        });
    }

    draw() {
        if (!this.scene || !this.position) return;
        this.renderer.draw(this.view);
        this.hotspots.place(this.view, this.viewerSize.width, this.viewerSize.height);
        if (this.map) {
            const route = this.routes[this.routeOf.get(this.position.walk).route];
            if (route.mapLine !== null) this.map.setHeading(route.mapLine, this.pathTime(this.position), this.view.pan);
        }
        // `shown` names the scene once it is drawn fully faded in, so a watcher can wait for
        // that rather than for the length of a fade.
        Object.assign(this.root.dataset, {
            pan: this.view.pan.toFixed(2),
            tilt: this.view.tilt.toFixed(2),
            fov: this.view.fov.toFixed(2),
            shown: this.renderer.blend === 1 ? `${this.position.walk}:${this.position.frame}` : '',
        });
    }

    animate(duration, frame) {
        return new Promise((resolve) => {
            if (duration <= 0) {
                frame(1);
                this.invalidate();
                resolve();
                return;
            }
            const start = performance.now();
            const tick = (now) => {
                const t = Math.min(1, (now - start) / duration);
                frame(t);
                this.draw();
                if (t < 1) requestAnimationFrame(tick);
                else resolve();
            };
            requestAnimationFrame(tick);
        });
    }

    animateView(target, duration) {
        const from = { ...this.view };
        const panDelta = wrapPan(target.pan - from.pan);
        const ease = (t) => (t < 0.5 ? 2 * t * t : 1 - (-2 * t + 2) ** 2 / 2);
        return this.animate(duration, (t) => {
            const e = ease(t);
            this.view = {
                pan: wrapPan(from.pan + panDelta * e),
                tilt: from.tilt + (target.tilt - from.tilt) * e,
                fov: from.fov + (target.fov - from.fov) * e,
            };
        });
    }

    zoom(factor) {
        this.setView({ ...this.view, fov: this.view.fov * factor });
    }

    // ---- controls and input ----

    buildControls() {
        const button = (name, title, icon, action, extra = '') => {
            const b = element('button', `vct-button ${extra}`, this.controls);
            b.type = 'button';
            b.title = title;
            b.setAttribute('aria-label', title);
            b.dataset.control = name;
            b.innerHTML = icon;
            b.addEventListener('click', (event) => {
                event.stopPropagation();
                action();
            });
            return b;
        };
        this.buttons = {
            previous: button('previous', 'Previous scene', ICONS.previous, () => this.stepScene(-1)),
            play: button('play', 'Walk', ICONS.play, () => (this.walking ? this.pause() : this.play()), 'vct-primary'),
            next: button('next', 'Next scene', ICONS.next, () => this.stepScene(1)),
        };
        this.progress = element('div', 'vct-progress', this.controls);
        const track = element('div', 'vct-progress-track', this.progress);
        this.progressFill = element('div', 'vct-progress-fill', track);
        this.progressLabel = element('span', 'vct-progress-label', this.progress);
        track.addEventListener('click', (event) => {
            const rect = track.getBoundingClientRect();
            this.jumpInRoute(Math.floor(((event.clientX - rect.left) / rect.width) * this.routeLength()));
        });
        this.strip = element('div', 'vct-strip', this.controls);
        element('span', 'vct-separator', this.controls);
        this.buttons.zoomOut = button('zoom-out', 'Zoom out', ICONS.zoomOut, () => this.zoom(1.25));
        this.buttons.zoomIn = button('zoom-in', 'Zoom in', ICONS.zoomIn, () => this.zoom(0.8));
        element('span', 'vct-separator', this.controls);
        this.buttons.map = button('map', 'Show or hide the map', ICONS.map, () => this.toggleMap());
        this.buttons.sound = button('sound', 'Sound on or off', ICONS.soundOn, () => this.toggleSound());
        this.buttons.fullScreen = button('full-screen', 'Full screen', ICONS.fullScreen, () => this.toggleFullScreen());
        this.mapFab = element('button', 'vct-button vct-map-fab', this.viewer);
        this.mapFab.type = 'button';
        this.mapFab.title = 'Show or hide the map';
        this.mapFab.dataset.control = 'map-fab';
        this.mapFab.innerHTML = ICONS.map;
        this.mapFab.addEventListener('click', () => this.toggleMap());
        this.mapFab.addEventListener('pointerdown', (event) => event.stopPropagation());
        for (const b of Object.values(this.buttons)) b.addEventListener('pointerdown', (event) => event.stopPropagation());
    }

    updateControls() {
        const b = this.buttons;
        b.play.innerHTML = this.walking ? ICONS.pause : ICONS.play;
        b.play.title = this.walking ? 'Pause' : 'Walk';
        b.play.setAttribute('aria-label', b.play.title);
        b.play.dataset.walking = String(this.walking);
        this.root.dataset.walking = String(this.walking);
        const ready = !!this.position;
        b.previous.disabled = !ready || !this.step(this.position, -1);
        b.next.disabled = !ready || !this.step(this.position, 1);
        b.play.disabled = !ready;
        const floatingMap = this.skin.layout.mapButton === 'floating';
        const mapOpen = !!this.map && this.mapPanel.classList.contains('vct-open');
        b.map.hidden = !this.map || floatingMap;
        b.map.classList.toggle('vct-on', mapOpen);
        this.mapFab.hidden = !this.map || !floatingMap;
        this.mapFab.classList.toggle('vct-on', mapOpen);
        this.progress.hidden = !this.skin.layout.progress;
        this.strip.hidden = !this.skin.layout.sceneStrip;
        if (ready) this.updateProgress();
        b.sound.innerHTML = this.soundOn ? ICONS.soundOn : ICONS.soundOff;
        b.sound.hidden = !this.config || !this.config.walkLines.some((w) => w.bgSound);
        const fullScreenAllowed = !!this.config && this.config.system.isFullScreenEnable && document.fullscreenEnabled;
        b.fullScreen.hidden = !fullScreenAllowed;
        b.fullScreen.innerHTML = this.fullScreen ? ICONS.exitFullScreen : ICONS.fullScreen;
        const separators = this.controls.querySelectorAll('.vct-separator');
        separators[1].hidden = b.map.hidden && b.sound.hidden && b.fullScreen.hidden;
    }

    routeLength() {
        if (!this.position) return 0;
        const route = this.routes[this.routeOf.get(this.position.walk).route];
        return route.walkLines.reduce((sum, w) => sum + this.walkLine(w).frameCount, 0);
    }

    async jumpInRoute(time) {
        if (!this.position) return;
        const routeIndex = this.routeOf.get(this.position.walk).route;
        const target = this.positionAt(routeIndex, clamp(time, 0, this.routeLength() - 1));
        if (target.walk === this.position.walk && target.frame === this.position.frame) return;
        await this.goTo(target, { fade: true });
        if (this.walking) this.scheduleWalk();
    }

    // The scene progress bar or the strip of scene buttons, as the skin has it.
    updateProgress() {
        const total = this.routeLength();
        const time = this.pathTime(this.position);
        this.progressFill.style.width = `${total > 1 ? (100 * time) / (total - 1) : 100}%`;
        this.progressLabel.textContent = `${time + 1} / ${total}`;
        if (this.strip.hidden) return;
        const route = this.routeOf.get(this.position.walk).route;
        if (this.strip.dataset.route !== String(route) || this.strip.children.length !== total) {
            this.strip.replaceChildren();
            this.strip.dataset.route = String(route);
            for (let i = 0; i < total; i++) {
                const chip = element('button', 'vct-chip', this.strip);
                chip.type = 'button';
                chip.textContent = String(i + 1);
                chip.title = `Scene ${i + 1}`;
                chip.addEventListener('click', () => this.jumpInRoute(i));
                chip.addEventListener('pointerdown', (event) => event.stopPropagation());
            }
        }
        Array.from(this.strip.children).forEach((chip, i) => chip.classList.toggle('vct-active', i === time));
        const active = this.strip.children[time];
        if (active) active.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    }

    toggleMap(open) {
        if (!this.map) return;
        this.mapPanel.classList.toggle('vct-open', open);
        this.updateControls();
    }

    toggleSound() {
        this.soundOn = !this.soundOn;
        this.sound.setEnabled(this.soundOn);
        this.updateControls();
    }

    toggleFullScreen() {
        if (document.fullscreenElement) document.exitFullscreen();
        else this.root.requestFullscreen().catch((error) => console.warn('full screen refused', error));
    }

    bindInput() {
        const viewer = this.viewer;
        const pointers = new Map();
        let pinch = null;
        viewer.addEventListener('pointerdown', (event) => {
            if (event.button !== 0 && event.pointerType === 'mouse') return;
            this.root.focus({ preventScroll: true });
            viewer.setPointerCapture(event.pointerId);
            pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
            viewer.classList.add('vct-dragging');
            if (pointers.size === 2) {
                const [a, b] = [...pointers.values()];
                pinch = { distance: Math.hypot(a.x - b.x, a.y - b.y), fov: this.view.fov };
            }
        });
        viewer.addEventListener('pointermove', (event) => {
            const last = pointers.get(event.pointerId);
            if (!last) return;
            const now = { x: event.clientX, y: event.clientY };
            pointers.set(event.pointerId, now);
            if (pointers.size >= 2 && pinch) {
                const [a, b] = [...pointers.values()];
                const distance = Math.hypot(a.x - b.x, a.y - b.y);
                if (distance > 0) this.setView({ ...this.view, fov: pinch.fov * pinch.distance / distance });
                return;
            }
            const degreesPerPixel = this.view.fov / this.viewerSize.height;
            this.setView({
                pan: this.view.pan - (now.x - last.x) * degreesPerPixel,
                tilt: this.view.tilt + (now.y - last.y) * degreesPerPixel,
                fov: this.view.fov,
            });
        });
        const release = (event) => {
            pointers.delete(event.pointerId);
            if (pointers.size < 2) pinch = null;
            if (pointers.size === 0) viewer.classList.remove('vct-dragging');
        };
        viewer.addEventListener('pointerup', release);
        viewer.addEventListener('pointercancel', release);
        viewer.addEventListener('wheel', (event) => {
            event.preventDefault();
            this.zoom(Math.pow(1.1, clamp(event.deltaY, -300, 300) / 100));
        }, { passive: false });
        this.root.addEventListener('keydown', (event) => this.onKey(event));
    }

    onKey(event) {
        if (!this.position || this.root.querySelector('.vct-popup')) return;
        const step = KEY_STEP * this.view.fov / 90;
        const moves = {
            ArrowLeft: () => this.setView({ ...this.view, pan: this.view.pan - step }),
            ArrowRight: () => this.setView({ ...this.view, pan: this.view.pan + step }),
            ArrowUp: () => this.setView({ ...this.view, tilt: this.view.tilt + step }),
            ArrowDown: () => this.setView({ ...this.view, tilt: this.view.tilt - step }),
            '+': () => this.zoom(0.9),
            '=': () => this.zoom(0.9),
            '-': () => this.zoom(1 / 0.9),
            _: () => this.zoom(1 / 0.9),
            PageUp: () => this.stepScene(-1),
            PageDown: () => this.stepScene(1),
            ' ': () => (this.walking ? this.pause() : this.play()),
        };
        const move = moves[event.key];
        if (!move || event.target.closest('button')) return;
        event.preventDefault();
        move();
    }

    // ---- map and full-screen bar ----

    async setUpMap() {
        const system = this.config.system;
        if (!system.isHaveMap || this.config.map.lines.length === 0) return;
        const header = element('div', 'vct-map-header', this.mapPanel);
        header.append('Map');
        const close = element('button', '', header);
        close.type = 'button';
        close.title = 'Hide the map';
        close.innerHTML = ICONS.close;
        close.addEventListener('click', () => this.toggleMap(false));
        close.addEventListener('pointerdown', (event) => event.stopPropagation());
        const body = element('div', 'vct-map-body', this.mapPanel);
        const marker = element('div', 'vct-marker', body);
        marker.innerHTML = markerSvg(this.skin.theme.markerColor);
        this.map = new MapPanel(body, marker, (lineIndex, time) => this.jumpToMapPoint(lineIndex, time));
        const url = await this.archive.url(this.config.map.imgPath);
        await this.map.load(url, this.config.map.lines);
        this.placeMap(this.title.classList.contains('vct-overlay'));
        this.toggleMap(system.isShowMap);
    }

    async jumpToMapPoint(lineIndex, time) {
        const routeIndex = this.routes.findIndex((r) => r.mapLine === lineIndex);
        if (routeIndex < 0) return;
        const position = this.positionAt(routeIndex, time);
        const sameRoute = this.position && this.routeOf.get(this.position.walk).route === routeIndex;
        await this.goTo(position, { fade: true, view: sameRoute ? this.view : this.initialView(position.walk) });
        if (this.walking) this.scheduleWalk();
    }

    async setUpFullScreenBar() {
        const text = await this.archive.readText('images/fullscreenbar.swf');
        let look = {};
        try {
            look = text ? JSON.parse(text) : {};
        } catch {
            look = {};
        }
        const bar = element('div', 'vct-fsbar', this.root);
        Object.assign(bar.style, look.barStyle || {});
        const button = element('button', '', bar);
        button.type = 'button';
        Object.assign(button.style, look.buttonStyle || {});
        button.innerHTML = `${ICONS.exitFullScreen}<span></span>`;
        button.querySelector('span').textContent = look.label || 'Exit full screen';
        button.addEventListener('click', () => document.exitFullscreen());
        button.addEventListener('pointerdown', (event) => event.stopPropagation());
        let hideTimer = null;
        const reveal = () => {
            if (!this.fullScreen) return;
            bar.classList.add('vct-visible');
            clearTimeout(hideTimer);
            hideTimer = setTimeout(() => bar.classList.remove('vct-visible'), look.showMilliseconds || 2500);
        };
        document.addEventListener('fullscreenchange', reveal);
        this.root.addEventListener('pointermove', (event) => {
            if (event.clientY - this.root.getBoundingClientRect().top < 80) reveal();
        });
    }
}

function element(tag, className, parent) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (parent) parent.appendChild(e);
    return e;
}

function place(e, box) {
    Object.assign(e.style, { left: `${box.x}px`, top: `${box.y}px`, width: `${box.width}px`, height: `${box.height}px` });
}

function normalise(path) {
    return (path || '').replace(/\\/g, '/').trim().toLowerCase();
}

// A file path of the tour as a URL relative to the page.
function encodePath(path) {
    return path.replace(/\\/g, '/').split('/').map(encodeURIComponent).join('/');
}

// Opens an address of a hotspot: web addresses and files of the tour, nothing else.
function openAddress(address, target) {
    let url;
    try {
        url = new URL(address, location.href);
    } catch {
        console.warn(`not an address: ${address}`);
        return;
    }
    const sameSite = url.origin === location.origin && url.protocol === location.protocol;
    if (!['http:', 'https:'].includes(url.protocol) && !sameSite) {
        console.warn(`address refused: ${address}`);
        return;
    }
    const name = target || '_blank';
    window.open(url.href, name, name === '_blank' ? 'noopener' : '');
}

function markerSvg(colour) {
    return `<svg viewBox="0 0 34 34" width="34" height="34" aria-hidden="true">
<path d="M17 17 L33 8 A18 18 0 0 1 33 26 Z" fill="${colour}" fill-opacity=".42"/>
<circle cx="17" cy="17" r="6.5" fill="${colour}" stroke="#fff" stroke-width="2.5"/></svg>`;
}
