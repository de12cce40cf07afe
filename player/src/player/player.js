// The tour player: reads the published tour beside the page and shows it in the page's block.
import css from './player.css';
import tables from 'vct-scramble-tables';
import { ConfigError, isSet, parseConfig } from './config.js';
import { ControlBar, element } from './controls.js';
import { FileAccessError, readBytes } from './files.js';
import { fitBlock, limitView, verticalExtent, wrapPan, clamp } from './geometry.js';
import { HotspotLayer } from './hotspots.js';
import { ICONS } from './icons.js';
import { bindKeys, bindPointerInput } from './input.js';
import { MapPanel } from './map.js';
import { PanoramaRenderer } from './renderer.js';
import { Routes, formatLink, linkedView, parseLink, resolveLink } from './routes.js';
import { SceneCache, memoryBudget } from './scene-cache.js';
import { FALLBACK_SKIN, applyTheme, computeLayout, readSkin } from './skin.js';
import { BackgroundSound } from './sound.js';
import { WalkVideo } from './video.js';
import { ZipArchive } from './zip.js';
import { fileAccessMessage } from '../messages.js';

const FADE_MS = 380;
const KEY_STEP = 4;
// Below this width the player is laid out for a phone.
const COMPACT_WIDTH = 640;
// A scene that takes longer than this to come shows the loading indicator.
const BUSY_DELAY_MS = 250;
const LINK_DELAY_MS = 400;
const IMAGE_TYPES = /\.(png|jpe?g|gif|svg|webp|bmp)$/i;

const keyOf = (position) => `${position.walk}:${position.frame}`;

export class Player {
    // `settings`: { width, height, variables: { iniFile, lwImg }, byRange }
    constructor(host, settings) {
        this.host = host;
        this.settings = settings;
        this.width = settings.width;
        this.height = settings.height;
        this.scale = 1;
        this.skin = FALLBACK_SKIN;
        this.view = { pan: 0, tilt: 0, fov: 90 };
        this.position = null;
        this.walking = false;
        this.navigation = 0;
        this.videos = new Map();
        this.fullScreen = false;
        this.soundOn = true;
        this.budget = memoryBudget({ deviceMemory: navigator.deviceMemory, screenWidth: screen.width, screenHeight: screen.height });
        this.cache = new SceneCache(this.budget.cacheBytes);
        this.buildFrame();
    }

    async run() {
        try {
            if (this.startError) throw this.startError;
            await this.load();
        } catch (error) {
            console.error(error);
            this.showError(error);
        }
    }

    async load() {
        const variables = this.settings.variables;
        this.setLoadingText('Loading tour…');
        const config = parseConfig((await readBytes(variables.iniFile || 'config.bin')).bytes, tables);
        this.config = config;
        const system = config.system;
        if (!system.width || !system.height || config.walkLines.length === 0) {
            throw new ConfigError('This tour has no scenes yet.');
        }
        this.routes = new Routes(config);
        const linked = resolveLink(this.routes, parseLink(location.hash));
        const first = linked ? linked.position : this.routes.first();
        // The first scene is read and decoded while the rest of the tour is set up.
        this.keepNeeded(first);
        this.scenePicture(first).catch(() => {}); // reported by goTo below
        this.archive = new ZipArchive((await readBytes(system.resFilePath, undefined, (received, total) => this.showBytes('Loading pictures…', received, total))).bytes);
        this.applySkin(readSkin(await this.archive.readText(system.skinFilePath)));
        await this.showWaiting(variables.lwImg, system.waitSwf);
        this.scene = { width: system.width, height: system.height, extent: verticalExtent(system.panoKind, system.width, system.height) };
        this.renderer.setExtent(this.scene.extent);
        await this.setUpFullScreenBar();
        await this.setUpMap();
        this.updateControls();
        const initial = this.routes.initialView(first.walk);
        const view = linked ? linkedView(linked, initial) : initial;
        await this.goTo(first, { view });
        this.loading.classList.add('vct-done');
        this.root.dataset.state = 'ready';
        window.addEventListener('hashchange', () => this.followLink());
        if (system.isAutoRunWalkLine && !linked) this.play();
    }

    // ---- frame, skin and layout ----

    buildFrame() {
        const root = element('div', 'vct-player');
        root.tabIndex = 0;
        root.setAttribute('role', 'application');
        root.setAttribute('aria-roledescription', 'virtual tour');
        root.setAttribute('aria-label', 'Virtual tour: arrow keys turn, + and - zoom, Page Up and Page Down step, Space walks');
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
        this.sceneLabel.setAttribute('aria-live', 'polite');
        this.viewer = element('div', 'vct-viewer', root);
        const canvas = element('canvas', 'vct-canvas', this.viewer);
        canvas.setAttribute('aria-hidden', 'true');
        this.hotspotLayer = element('div', 'vct-hotspots', this.viewer);
        this.mapPanel = element('div', 'vct-map', this.viewer);
        this.busy = element('div', 'vct-busy', this.viewer);
        this.busy.setAttribute('role', 'status');
        this.notice = element('div', 'vct-notice', this.viewer);
        this.notice.setAttribute('role', 'alert');
        this.notice.hidden = true;
        this.controls = element('div', 'vct-controls', root);
        this.hint = element('div', 'vct-hint', root);
        this.loading = element('div', 'vct-overlay-screen vct-loading', root);
        this.loading.innerHTML = '<div class="vct-loading-picture"><div class="vct-spinner"></div></div><div class="vct-loading-text" role="status"></div>';
        this.host.replaceChildren(root);
        try {
            this.renderer = new PanoramaRenderer(canvas, this.budget.maxWidth);
        } catch (error) {
            this.startError = error;
        }
        this.hotspots = new HotspotLayer(this.hotspotLayer, this.hint, { url: (name) => this.archive.url(name) }, (action) => this.runAction(action));
        this.sound = new BackgroundSound(root);
        this.bar = new ControlBar(this.controls, this.viewer, {
            previous: () => this.guard(this.stepScene(-1)),
            walk: () => (this.walking ? this.pause() : this.play()),
            next: () => this.guard(this.stepScene(1)),
            zoomIn: () => this.zoom(0.8),
            zoomOut: () => this.zoom(1.25),
            map: () => this.toggleMap(),
            sound: () => this.toggleSound(),
            fullScreen: () => this.toggleFullScreen(),
            jump: (time) => this.guard(this.jumpInRoute(time)),
        });
        bindPointerInput(this.viewer, {
            view: () => this.view,
            setView: (view) => this.setView(view),
            zoom: (factor) => this.zoom(factor),
            viewerHeight: () => this.viewerSize.height,
            focus: () => root.focus({ preventScroll: true }),
        });
        bindKeys(root, (command) => this.onKey(command));
        applyTheme(root, this.skin.theme);
        this.fit();
        window.addEventListener('resize', () => this.fit());
        new ResizeObserver(() => this.layout()).observe(root);
        document.addEventListener('fullscreenchange', () => {
            this.fullScreen = document.fullscreenElement === root;
            this.layout();
            this.updateControls();
        });
    }

    // Fits the page block into a smaller window (phones), same proportions, centred.
    fit() {
        const size = fitBlock(this.settings.width, this.settings.height, document.documentElement.clientWidth || innerWidth, innerHeight);
        this.width = size.width;
        this.height = size.height;
        this.scale = size.scale;
        Object.assign(this.host.style, { width: `${size.width}px`, height: `${size.height}px`, margin: size.scale < 1 ? '0 auto' : '' });
        this.root.style.width = `${size.width}px`;
        this.root.style.height = `${size.height}px`;
        this.compact = size.width < COMPACT_WIDTH;
        this.root.classList.toggle('vct-compact', this.compact);
        this.layout();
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
        const plan = computeLayout(this.skin, width, height, this.fullScreen, this.scale);
        const v = plan.viewer;
        place(this.viewer, v);
        this.viewerSize = { width: v.width, height: v.height };
        if (this.renderer) this.renderer.resize(v.width, v.height);
        const inset = this.compact ? 6 : 12;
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
            const share = this.compact ? 0.8 : 0.36;
            this.map.resize(Math.min(width * share, 340), Math.min(height * 0.5, 260));
            if (this.position) this.showMarker();
        }
    }

    // ---- loading window, progress and messages ----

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

    setLoadingText(text) {
        this.loading.querySelector('.vct-loading-text').textContent = text;
        this.busy.textContent = text;
    }

    showBytes(what, received, total) {
        const mb = (n) => (n / 1048576).toFixed(1);
        this.setLoadingText(total ? `${what} ${Math.min(100, Math.floor((100 * received) / total))} % of ${mb(total)} MB` : `${what} ${mb(received)} MB`);
    }

    videoStatus(status) {
        if (status.stage === 'read') this.showBytes('Loading scenes…', status.received, status.total);
        else this.setLoadingText('Preparing the scene…');
    }

    showError(error) {
        this.root.dataset.state = 'error';
        this.loading.classList.add('vct-done');
        const box = element('div', 'vct-overlay-screen vct-message', this.root);
        box.setAttribute('role', 'alert');
        if (error instanceof FileAccessError) {
            const message = fileAccessMessage(decodeURIComponent(location.pathname.split('/').pop()));
            box.innerHTML = `<h2>${message.title}</h2><p>${message.html}</p>`;
            return;
        }
        const title = element('h2', '', box);
        title.textContent = 'This tour cannot be shown';
        const text = element('p', '', box);
        text.textContent = describe(error);
    }

    // A failure after the tour is on show: the scene on show stays, the message says why.
    notify(error) {
        console.error(error);
        this.notice.replaceChildren();
        const text = element('span', '', this.notice);
        text.textContent = describe(error);
        closeButton(this.notice, 'vct-notice-close', 'Close the message', () => {
            this.notice.hidden = true;
        });
        this.notice.hidden = false;
        this.root.dataset.notice = text.textContent;
    }

    // Runs an action started by the viewer; its failure is shown, never left unhandled.
    guard(promise) {
        promise.catch((error) => {
            if (this.walking) this.pause();
            if (this.root.dataset.state === 'ready') this.notify(error);
            else this.showError(error);
        });
    }

    // ---- scenes ----

    walkLine(index) {
        return this.routes.walkLine(index);
    }

    video(walkIndex) {
        const w = this.walkLine(walkIndex);
        if (!this.videos.has(w.flv)) {
            this.videos.set(w.flv, new WalkVideo(encodePath(w.flv), w.timeStamps, w.frameCount, {
                byRange: this.settings.byRange,
                maxWidth: this.renderer.maxTextureSize,
                onStatus: (status) => this.videoStatus(status),
            }));
        }
        return this.videos.get(w.flv);
    }

    scenePicture(position) {
        return this.cache.get(keyOf(position), () => this.video(position.walk).scene(position.frame));
    }

    // The scenes whose pictures must stay: the one on show, the one coming, the next of the walk.
    keepNeeded(...positions) {
        this.cache.setNeeded(positions.filter(Boolean).map(keyOf));
    }

    // Shows a scene; `view` opens it at that view, else the current view is kept. A walk
    // step (`walkStep`) is dropped when the walk was paused while the scene loaded.
    async goTo(position, { view, fade, walkStep } = {}) {
        const token = ++this.navigation;
        const key = keyOf(position);
        this.pending = position;
        this.keepNeeded(this.position, position);
        let picture = null;
        if (!this.renderer.isPrepared(key)) {
            const busyTimer = setTimeout(() => this.busy.classList.add('vct-on'), BUSY_DELAY_MS);
            try {
                picture = await this.scenePicture(position);
            } finally {
                clearTimeout(busyTimer);
                if (token === this.navigation) {
                    this.pending = null;
                    this.busy.classList.remove('vct-on');
                }
            }
        } else {
            this.pending = null;
        }
        if (token !== this.navigation || (walkStep && !this.walking)) return false;
        await this.present(position, key, picture, { view, fade });
        // The textures hold the scene now; its decoded picture is not kept twice.
        this.cache.drop(key);
        if (token === this.navigation) this.prepareNext(position);
        return true;
    }

    async present(position, key, picture, { view, fade }) {
        const routeChanged = !this.position || this.routes.routeIndex(this.position) !== this.routes.routeIndex(position);
        const sceneChanged = !this.position || keyOf(this.position) !== keyOf(position);
        this.position = position;
        this.renderer.show(key, picture, !!fade);
        const decoder = this.video(position.walk).decoder;
        if (decoder) this.root.dataset.decoder = decoder.method;
        this.view = limitView(view || (routeChanged ? this.routes.initialView(position.walk) : this.view), this.limits());
        this.notice.hidden = true;
        const walk = this.walkLine(position.walk);
        if (sceneChanged) await this.hotspots.show(walk.hotspots.filter((h) => h.time === position.frame), this.scene);
        this.showMarker();
        this.sound.setSource(walk.bgSound ? encodePath(walk.bgSound) : null);
        this.updateLabels();
        this.updateControls();
        if (fade) await this.animate(FADE_MS, (t) => this.renderer.setBlend(t));
        this.renderer.endFade();
        this.draw();
    }

    // Decodes and uploads the next scene of the walk while this one is on show, so that the
    // step costs little more than the fade.
    async prepareNext(position) {
        const next = this.routes.step(position, 1);
        this.keepNeeded(position, next);
        if (!next) return;
        let picture;
        try {
            picture = await this.scenePicture(next);
        } catch {
            return; // reported when the viewer steps there
        }
        if (this.position === position && !this.pending && this.renderer.blend === 1) {
            this.renderer.prepare(keyOf(next), picture);
            this.cache.drop(keyOf(next));
            this.invalidate();
        }
    }

    limits() {
        return this.routes.limits(this.position, this.scene ? this.scene.extent : 180);
    }

    showMarker() {
        if (!this.map || !this.position) return;
        const route = this.routes.route(this.position);
        if (route.mapLine === null) return;
        this.map.setPosition(route.mapLine, this.routes.pathTime(this.position), this.view.pan);
    }

    updateLabels() {
        const route = this.routes.routeIndex(this.position);
        const time = this.routes.pathTime(this.position);
        this.tourLabel.textContent = this.routes.name(route);
        this.sceneLabel.textContent = `Scene ${time + 1} of ${this.routes.length(route)}`;
        Object.assign(this.root.dataset, {
            route: String(route),
            walk: String(this.position.walk),
            frame: String(this.position.frame),
            scene: String(time),
        });
    }

    // ---- the address names the view ----

    // Keeps the page's address naming the scene and view on show, so it can be shared.
    updateLink() {
        if (!this.position || this.linkTimer) return;
        this.linkTimer = setTimeout(() => {
            this.linkTimer = null;
            if (!this.position) return;
            const link = formatLink(this.routes.routeIndex(this.position) + 1, this.routes.pathTime(this.position) + 1, this.view);
            if (location.hash !== link) {
                this.lastLink = link;
                history.replaceState(history.state, '', link);
            }
        }, LINK_DELAY_MS);
    }

    followLink() {
        if (location.hash === this.lastLink) return;
        const linked = resolveLink(this.routes, parseLink(location.hash));
        if (!linked) return;
        const initial = this.routes.initialView(linked.position.walk);
        const current = this.position && keyOf(this.position) === keyOf(linked.position) ? this.view : initial;
        this.pause();
        this.guard(this.goTo(linked.position, {
            fade: true,
            view: linkedView(linked, current),
        }));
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
        this.walkTimer = setTimeout(() => this.guard(this.walkStep()), 1000 / this.config.system.panoFps);
    }

    async walkStep() {
        if (!this.walking) return;
        const next = this.routes.step(this.position, 1);
        if (!next) {
            this.pause();
            return;
        }
        await this.goTo(next, { fade: true, walkStep: true });
        if (this.walking) this.scheduleWalk();
    }

    async stepScene(direction) {
        const from = this.pending || this.position;
        const target = from && this.routes.step(from, direction);
        if (!target) return;
        await this.goTo(target, { fade: true });
        if (this.walking) this.scheduleWalk();
    }

    async jumpInRoute(time) {
        if (!this.position) return;
        const routeIndex = this.routes.routeIndex(this.position);
        const target = this.routes.positionAt(routeIndex, clamp(time, 0, this.routes.length(routeIndex) - 1));
        if (keyOf(target) === keyOf(this.position)) return;
        await this.goTo(target, { fade: true });
        if (this.walking) this.scheduleWalk();
    }

    // ---- actions ----

    runAction(action) {
        if (action.kind === 'loadRoad') this.guard(this.loadRoad(action));
        else if (action.kind === 'popupImage') this.guard(this.popup(action.image));
        else if (action.kind === 'linkURL') openAddress(action.url, action.target);
    }

    // Turns to the link's last source view, then shows the destination scene at its view.
    async loadRoad(action) {
        const target = this.routes.findVideo(action.video);
        if (!target) throw new Error(`This link leads to a path that is not part of the tour (${action.video}).`);
        this.pause();
        const token = ++this.navigation;
        const frame = clamp(action.frame, 0, target.frameCount - 1);
        const position = { walk: target.index, frame };
        this.keepNeeded(this.position, position);
        this.scenePicture(position).catch(() => {}); // reported by goTo below
        const source = action.source;
        const turnTo = limitView({
            pan: isSet(source.pan) ? source.pan : this.view.pan,
            tilt: isSet(source.tilt) ? source.tilt : this.view.tilt,
            fov: isSet(source.fov) ? source.fov : this.view.fov,
        }, this.limits());
        await this.animateView(turnTo, Math.max(0, action.time) * 1000);
        if (token !== this.navigation) return;
        const initial = this.routes.initialView(target.index);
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

    // The pop-up picture: a dialog that keeps the focus until it is closed (Escape, the close
    // button or a click beside the picture); the focus then returns where it was.
    async popup(name) {
        const url = await this.archive.url(name);
        if (!url) throw new Error(`The picture ${name} is missing from the tour.`);
        const returnFocus = document.activeElement;
        // Loaded and sized before it is put on; it keeps its own size unless the player is smaller.
        const img = element('img', '');
        img.alt = '';
        await new Promise((resolve) => {
            img.onload = img.onerror = resolve;
            img.src = url;
        });
        if (!img.naturalWidth) {
            URL.revokeObjectURL(url);
            throw new Error(`The picture ${name} cannot be shown.`);
        }
        const room = { width: this.root.clientWidth - 48, height: this.root.clientHeight - 48 };
        const scale = Math.min(1, room.width / img.naturalWidth, room.height / img.naturalHeight);
        img.style.width = `${Math.floor(img.naturalWidth * scale)}px`;
        img.style.height = `${Math.floor(img.naturalHeight * scale)}px`;
        const overlay = element('div', 'vct-overlay-screen vct-popup', this.root);
        overlay.setAttribute('role', 'dialog');
        overlay.setAttribute('aria-modal', 'true');
        overlay.setAttribute('aria-label', 'Picture');
        const frame = element('div', 'vct-popup-frame', overlay);
        frame.appendChild(img);
        const close = element('button', 'vct-popup-close', frame);
        close.type = 'button';
        close.title = 'Close';
        close.setAttribute('aria-label', 'Close the picture');
        close.innerHTML = ICONS.close;
        const dismiss = () => {
            overlay.remove();
            URL.revokeObjectURL(url);
            (returnFocus && returnFocus.isConnected ? returnFocus : this.root).focus({ preventScroll: true });
        };
        close.addEventListener('click', dismiss);
        overlay.addEventListener('click', (event) => event.target === overlay && dismiss());
        overlay.addEventListener('pointerdown', (event) => event.stopPropagation());
        overlay.addEventListener('keydown', (event) => {
            if (event.key === 'Escape') dismiss();
            else if (event.key === 'Tab') {
                event.preventDefault();
                close.focus();
            }
            event.stopPropagation();
        });
        overlay.addEventListener('focusout', (event) => {
            if (overlay.isConnected && !overlay.contains(event.relatedTarget)) close.focus();
        });
        close.focus();
    }

    // ---- view and drawing ----

    setView(view) {
        if (!this.position) return;
        this.view = limitView(view, this.limits());
        this.invalidate();
    }

    zoom(factor) {
        this.setView({ ...this.view, fov: this.view.fov * factor });
    }

    onKey(command) {
        if (!this.position || this.root.querySelector('.vct-popup')) return false;
        const step = KEY_STEP * this.view.fov / 90;
        const v = this.view;
        const actions = {
            left: () => this.setView({ ...v, pan: v.pan - step }),
            right: () => this.setView({ ...v, pan: v.pan + step }),
            up: () => this.setView({ ...v, tilt: v.tilt + step }),
            down: () => this.setView({ ...v, tilt: v.tilt - step }),
            zoomIn: () => this.zoom(0.9),
            zoomOut: () => this.zoom(1 / 0.9),
            previous: () => this.guard(this.stepScene(-1)),
            next: () => this.guard(this.stepScene(1)),
            walk: () => (this.walking ? this.pause() : this.play()),
        };
        actions[command]();
        return true;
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
            const route = this.routes.route(this.position);
            if (route.mapLine !== null) this.map.setHeading(route.mapLine, this.routes.pathTime(this.position), this.view.pan);
        }
        // `shown` names the scene once it is drawn fully faded in, so a watcher can wait for
        // that rather than for the length of a fade.
        Object.assign(this.root.dataset, {
            pan: this.view.pan.toFixed(2),
            tilt: this.view.tilt.toFixed(2),
            fov: this.view.fov.toFixed(2),
            shown: this.renderer.blend === 1 ? keyOf(this.position) : '',
        });
        this.updateLink();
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

    // ---- controls ----

    updateControls() {
        const ready = !!this.position;
        const layout = this.skin.layout;
        const route = ready ? this.routes.routeIndex(this.position) : 0;
        this.root.dataset.walking = String(this.walking);
        this.bar.update({
            walking: this.walking,
            ready,
            canPrevious: ready && !!this.routes.step(this.position, -1),
            canNext: ready && !!this.routes.step(this.position, 1),
            map: !this.map ? 'none' : layout.mapButton === 'floating' ? 'floating' : 'bar',
            mapOpen: !!this.map && this.mapPanel.classList.contains('vct-open'),
            progress: layout.progress,
            sceneStrip: layout.sceneStrip,
            hasSound: !!this.config && this.config.walkLines.some((w) => w.bgSound),
            soundOn: this.soundOn,
            fullScreenAllowed: !!this.config && this.config.system.isFullScreenEnable && document.fullscreenEnabled,
            fullScreen: this.fullScreen,
            time: ready ? this.routes.pathTime(this.position) : 0,
            total: ready ? this.routes.length(route) : 0,
            route,
        });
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
        if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
        else this.root.requestFullscreen().catch((error) => console.warn('full screen refused', error));
    }

    // ---- map and full-screen bar ----

    async setUpMap() {
        const system = this.config.system;
        if (!system.isHaveMap || this.config.map.lines.length === 0) return;
        const header = element('div', 'vct-map-header', this.mapPanel);
        header.append('Map');
        closeButton(header, '', 'Hide the map', () => this.toggleMap(false));
        const body = element('div', 'vct-map-body', this.mapPanel);
        const marker = element('div', 'vct-marker', body);
        marker.innerHTML = markerSvg(this.skin.theme.markerColor);
        this.map = new MapPanel(body, marker, (lineIndex, time) => this.guard(this.jumpToMapPoint(lineIndex, time)));
        const url = await this.archive.url(this.config.map.imgPath);
        await this.map.load(url, this.config.map.lines);
        this.placeMap(this.title.classList.contains('vct-overlay'));
        // On a small screen the map would hide the scene: it starts closed there.
        this.toggleMap(system.isShowMap && !this.compact);
    }

    async jumpToMapPoint(lineIndex, time) {
        const routeIndex = this.routes.list.findIndex((r) => r.mapLine === lineIndex);
        if (routeIndex < 0) return;
        const position = this.routes.positionAt(routeIndex, time);
        const sameRoute = this.position && this.routes.routeIndex(this.position) === routeIndex;
        await this.goTo(position, { fade: true, view: sameRoute ? this.view : this.routes.initialView(position.walk) });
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
        button.addEventListener('click', () => document.exitFullscreen().catch(() => {}));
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

function describe(error) {
    return error && error.message ? error.message : String(error);
}

function place(e, box) {
    Object.assign(e.style, { left: `${box.x}px`, top: `${box.y}px`, width: `${box.width}px`, height: `${box.height}px` });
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

// A close button with its icon; a press on it does not reach the viewer beneath.
function closeButton(parent, className, title, onClose) {
    const close = element('button', className, parent);
    close.type = 'button';
    close.title = title;
    close.setAttribute('aria-label', title);
    close.innerHTML = ICONS.close;
    close.addEventListener('click', onClose);
    close.addEventListener('pointerdown', (event) => event.stopPropagation());
    return close;
}
