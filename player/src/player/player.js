// The tour player: reads the published tour beside the page and shows it in the page's block.
import tables from 'vct-scramble-tables';
import { ConfigError, isSet, parseConfig } from './config.js';
import { ControlBar, closeButton, element } from './controls.js';
import { readBytes } from './files.js';
import { FullScreenBar } from './full-screen-bar.js';
import { limitView, verticalExtent, clamp } from './geometry.js';
import { GuidedTour } from './guided-tour.js';
import { HotspotLayer } from './hotspots.js';
import { bindKeys, bindPointerInput } from './input.js';
import { LoadingScreen, describe, encodePath } from './loading-screen.js';
import { MapPanel, markerSvg } from './map.js';
import { MotionControl } from './motion-control.js';
import { PlayerFrame } from './player-frame.js';
import { PopupPicture } from './popup-picture.js';
import { PanoramaRenderer, viewRays } from './renderer.js';
import { Routes, formatLink, isOpenableAddress, linkedView, parseLink, resolveLink } from './routes.js';
import { SceneCache, memoryBudget } from './scene-cache.js';
import { usableTiles } from './tile-layout.js';
import { TileStore, TiledScene } from './tiled-scene.js';
import { FALLBACK_SKIN, readSkin } from './skin.js';
import { BackgroundSound } from './sound.js';
import { ViewAnimation } from './view-animation.js';
import { VrSession } from './vr-session.js';
import { WalkPlayback } from './walk-playback.js';
import { WalkVideo } from './video.js';
import { ZipArchive } from './zip.js';

const FADE_MS = 380;
const KEY_STEP = 4;
// A scene that takes longer than this to come shows the loading indicator.
const BUSY_DELAY_MS = 250;
const LINK_DELAY_MS = 400;
// How long a tiled scene may keep the one on show waiting for the tiles of its view.
const TILE_WAIT_MS = 4000;

const keyOf = (position) => `${position.walk}:${position.frame}`;

export class Player {
    // `settings`: { width, height, fill, variables: { iniFile, lwImg }, byRange }
    constructor(host, settings) {
        this.settings = settings;
        this.skin = FALLBACK_SKIN;
        this.view = { pan: 0, tilt: 0, fov: 90 };
        this.position = null;
        this.navigation = 0;
        this.videos = new Map();
        this.soundOn = true;
        this.budget = memoryBudget({ deviceMemory: navigator.deviceMemory, screenWidth: screen.width, screenHeight: screen.height });
        this.cache = new SceneCache(this.budget.cacheBytes);
        this.frame = new PlayerFrame(host, settings, this.skin, () => this.afterLayout());
        this.root = this.frame.root;
        this.playback = new WalkPlayback(this);
        this.animation = new ViewAnimation(this);
        this.motion = new MotionControl(this);
        this.vr = new VrSession(this);
        this.buildParts();
        this.frame.fit();
    }

    get walking() {
        return this.playback.walking;
    }

    get viewerSize() {
        return this.frame.viewerSize;
    }

    async run() {
        try {
            if (this.startError) throw this.startError;
            await this.load();
        } catch (error) {
            console.error(error);
            this.loading.showError(error);
        }
    }

    async load() {
        const variables = this.settings.variables;
        this.loading.setText('Loading tour…');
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
        this.prefetch(first);
        this.archive = new ZipArchive((await readBytes(system.resFilePath, undefined, (received, total) => this.loading.showBytes('Loading pictures…', received, total))).bytes);
        this.applySkin(readSkin(await this.archive.readText(system.skinFilePath)));
        await this.loading.showWaiting(variables.lwImg, system.waitSwf, this.archive);
        this.scene = { width: system.width, height: system.height, extent: verticalExtent(system.panoKind, system.width, system.height) };
        this.renderer.setExtent(this.scene.extent);
        this.fullScreenBar = new FullScreenBar(this.root, FullScreenBar.parse(await this.archive.readText('images/fullscreenbar.swf')), () => this.frame.fullScreen);
        await this.setUpMap();
        this.updateControls();
        const initial = this.routes.initialView(first.walk);
        const view = linked ? linkedView(linked, initial) : initial;
        await this.goTo(first, { view });
        this.loading.done();
        this.root.dataset.state = 'ready';
        window.addEventListener('hashchange', () => this.followLink());
        if (system.isAutoRunWalkLine && !linked) this.guided.start();
        VrSession.supported().then((supported) => {
            this.vrSupported = supported;
            this.updateControls();
        });
    }

    // ---- the parts of the frame ----

    buildParts() {
        const f = this.frame;
        const root = this.root;
        this.loading = new LoadingScreen(root, f.busy);
        try {
            this.renderer = new PanoramaRenderer(f.canvas, this.budget.maxWidth, {
                onLost: () => this.contextLost(),
                onRestored: () => this.contextRestored(),
            });
            this.tiles = new TileStore(this.budget.tileBytes, {
                upload: (bitmap, bounds, extent) => this.renderer.uploadTile(bitmap, bounds, extent),
                release: (tile) => this.renderer.releaseTile(tile),
            });
        } catch (error) {
            this.startError = error;
        }
        this.hotspots = new HotspotLayer(f.hotspotLayer, f.hint, { url: (name) => this.archive.url(name) }, (action) => this.runAction(action));
        this.sound = new BackgroundSound(root);
        this.bar = new ControlBar(f.controls, f.viewer, {
            previous: () => this.guard(this.playback.stepScene(-1)),
            walk: () => this.playback.toggle(),
            next: () => this.guard(this.playback.stepScene(1)),
            zoomIn: () => this.zoom(0.8),
            zoomOut: () => this.zoom(1.25),
            guided: () => this.guided.toggle(),
            map: () => this.toggleMap(),
            sound: () => this.toggleSound(),
            motion: () => this.guard(this.motion.toggle()),
            vr: () => this.guard(this.vr.enter()),
            fullScreen: () => this.toggleFullScreen(),
            jump: (time) => this.guard(this.playback.jumpInRoute(time)),
        });
        this.guided = new GuidedTour(this, root, () => this.bar.buttons.guided);
        bindPointerInput(f.viewer, {
            view: () => this.view,
            setView: (view) => this.turnBy(view),
            zoom: (factor) => this.zoom(factor),
            viewerHeight: () => this.viewerSize.height,
            focus: () => root.focus({ preventScroll: true }),
        });
        bindKeys(root, (command) => this.onKey(command));
        document.addEventListener('fullscreenchange', () => this.updateControls());
    }

    applySkin(skin) {
        this.skin = skin;
        const rgb = skin.theme.sceneBackground;
        if (Array.isArray(rgb)) this.renderer.setBackground(rgb);
        this.frame.setSkin(skin);
    }

    afterLayout() {
        if (this.renderer) this.renderer.resize(this.viewerSize.width, this.viewerSize.height);
        if (this.map) {
            const room = this.frame.mapRoom();
            this.map.resize(room.width, room.height);
            this.showMarker();
        }
        this.invalidate();
    }

    // ---- messages ----

    // A failure after the tour is on show: the scene on show stays, the message says why.
    notify(error) {
        console.error(error);
        const notice = this.frame.notice;
        notice.replaceChildren();
        const text = element('span', '', notice);
        text.textContent = describe(error);
        closeButton(notice, 'vct-notice-close', 'Close the message', () => {
            notice.hidden = true;
        });
        notice.hidden = false;
        this.root.dataset.notice = text.textContent;
    }

    // Runs an action started by the viewer; its failure is shown, never left unhandled.
    guard(promise) {
        promise.catch((error) => {
            if (this.walking) this.playback.pause();
            this.guided.stop();
            if (this.root.dataset.state === 'ready') this.notify(error);
            else this.loading.showError(error);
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
                onStatus: (status) => this.loading.videoStatus(status),
            }));
        }
        return this.videos.get(w.flv);
    }

    scenePicture(position) {
        return this.cache.get(keyOf(position), () => this.video(position.walk).scene(position.frame));
    }

    // The tiles of a scene, when it has tiles the player can use.
    tilesOf(position) {
        const tiles = this.walkLine(position.walk).tiles.find((t) => t.time === position.frame);
        return usableTiles(tiles) ? tiles : null;
    }

    // Starts reading a scene that is about to be shown; a failure is reported when it is.
    prefetch(position) {
        if (!this.tilesOf(position)) this.scenePicture(position).catch(() => {});
    }

    // The scenes whose pictures must stay: the one on show, the one coming, the next of the walk.
    keepNeeded(...positions) {
        this.cache.setNeeded(positions.filter(Boolean).map(keyOf));
    }

    // Shows a scene; `view` opens it at that view, else the current view is kept. A step
    // for which `wanted()` is false once the scene is read is dropped (a walk step, by
    // default, when the walk was paused meanwhile). A scene at rest comes from its tiles
    // where it has them, a walk step from the walk video.
    async goTo(position, { view, fade, walkStep, wanted = walkStep ? () => this.walking : null } = {}) {
        const tiles = !walkStep && this.tilesOf(position);
        if (tiles) {
            const shown = await this.goToTiles(position, tiles, { view, fade, wanted });
            if (shown !== null) return shown;
        }
        const token = ++this.navigation;
        const key = keyOf(position);
        this.pending = position;
        this.keepNeeded(this.position, position);
        let picture = null;
        if (!this.renderer.isPrepared(key)) {
            const busy = this.frame.busy;
            const busyTimer = setTimeout(() => busy.classList.add('vct-on'), BUSY_DELAY_MS);
            try {
                picture = await this.scenePicture(position);
            } finally {
                clearTimeout(busyTimer);
                if (token === this.navigation) {
                    this.pending = null;
                    busy.classList.remove('vct-on');
                }
            }
        } else {
            this.pending = null;
        }
        if (token !== this.navigation || (wanted && !wanted())) return false;
        await this.present(position, key, picture, { view, fade: fade && !this.animation.reduced });
        // The textures hold the scene now; its decoded picture is not kept twice.
        this.cache.drop(key);
        if (token === this.navigation) this.prepareNext(position);
        return true;
    }

    // Shows a scene from its tiles: its preview at once when nothing is on show, else once
    // the tiles of its opening view are in (or a while has passed). Null when its preview
    // cannot be read: the caller shows the scene from its video frame instead.
    async goToTiles(position, tiles, { view, fade, wanted }) {
        const token = ++this.navigation;
        this.pending = position;
        this.keepNeeded(this.position, position);
        const scene = new TiledScene(this.tiles, tiles, this.scene.extent, () => this.invalidate());
        const busy = this.frame.busy;
        const busyTimer = setTimeout(() => busy.classList.add('vct-on'), BUSY_DELAY_MS);
        try {
            await scene.loadPreview();
            if (this.renderer.holdsScene && token === this.navigation) {
                const opening = this.openingView(position, view);
                const canvas = this.renderer.canvas;
                await scene.whenReady(() => scene.plan(viewRays(opening, canvas.width / canvas.height), canvas.height, opening.fov), TILE_WAIT_MS);
            }
        } catch (error) {
            scene.dispose();
            if (token !== this.navigation) return false;
            console.warn(`scene shown from its walk video: ${error.message}`);
            return null;
        } finally {
            clearTimeout(busyTimer);
            if (token === this.navigation) {
                this.pending = null;
                busy.classList.remove('vct-on');
            }
        }
        if (token !== this.navigation || (wanted && !wanted())) {
            scene.dispose();
            return false;
        }
        await this.present(position, `${keyOf(position)}:tiles:${token}`, { tiled: scene }, { view, fade: fade && !this.animation.reduced });
        if (token === this.navigation) this.prepareNext(position);
        return true;
    }

    // The view a scene opens at: `view`, else the current one on the same route, else the
    // route's initial view; inside the scene's limits.
    openingView(position, view) {
        const routeChanged = !this.position || this.routes.routeIndex(this.position) !== this.routes.routeIndex(position);
        const wanted = view || (routeChanged ? this.routes.initialView(position.walk) : this.view);
        return limitView(wanted, this.routes.limits(position, this.scene ? this.scene.extent : 180));
    }

    // The walk stopped on a scene drawn from its video frame: its tiles take over.
    sharpen() {
        if (this.position && !this.renderer.showsTiles && this.tilesOf(this.position)) {
            this.guard(this.goTo(this.position, { view: this.view, fade: true }));
        }
    }

    async present(position, key, picture, { view, fade }) {
        const sceneChanged = !this.position || keyOf(this.position) !== keyOf(position);
        this.view = this.openingView(position, view);
        this.position = position;
        this.renderer.show(key, picture, !!fade);
        const decoder = this.video(position.walk).decoder;
        if (decoder) this.root.dataset.decoder = decoder.method;
        this.frame.notice.hidden = true;
        const walk = this.walkLine(position.walk);
        if (sceneChanged) await this.hotspots.show(walk.hotspots.filter((h) => h.time === position.frame), this.scene);
        this.showMarker();
        this.sound.setSource(walk.bgSound ? encodePath(walk.bgSound) : null);
        this.updateLabels();
        this.updateControls();
        if (fade) await this.animation.run(FADE_MS, (t) => this.renderer.setBlend(t));
        this.renderer.endFade();
        this.draw();
    }

    // Decodes and uploads the next scene of the walk while this one is on show, so that the
    // step costs little more than the fade.
    async prepareNext(position) {
        // The scene on show is kept in memory too, to come back at once after a lost context.
        this.renderer.keepInMemory();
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

    // The context lost its textures: the scene on show comes back as soon as the context is
    // back, from its copy in memory, and whole from its video (held in memory, or read again).
    contextLost() {
        this.root.dataset.context = 'lost';
        this.root.dataset.shown = '';
    }

    contextRestored() {
        this.root.dataset.context = 'restored';
        this.tiles.clear();
        const position = this.position;
        if (!position) return;
        const key = keyOf(position);
        if (this.tilesOf(position) || !this.renderer.restoreFromMemory(key)) {
            this.guard(this.goTo(position, { view: this.view }));
            return;
        }
        this.invalidate();
        this.prepareNext(position);
        if (this.renderer.memory.whole) return;
        // The small copy shows at once; the whole picture comes from the video again.
        this.scenePicture(position).then((picture) => {
            if (this.position === position) this.renderer.complete(key, picture);
            this.cache.drop(key);
            this.invalidate();
        }, (error) => this.notify(error));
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
        this.frame.tourLabel.textContent = this.routes.name(route);
        this.frame.sceneLabel.textContent = `Scene ${time + 1} of ${this.routes.length(route)}`;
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
        this.playback.pause();
        this.guard(this.goTo(linked.position, {
            fade: true,
            view: linkedView(linked, current),
        }));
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
        this.playback.pause();
        this.guided.stop();
        const token = ++this.navigation;
        const frame = clamp(action.frame, 0, target.frameCount - 1);
        const position = { walk: target.index, frame };
        this.keepNeeded(this.position, position);
        this.prefetch(position);
        const source = action.source;
        // Where motion is reduced there is no turn: the destination comes as a cut.
        if (!this.animation.reduced) {
            const turnTo = limitView({
                pan: isSet(source.pan) ? source.pan : this.view.pan,
                tilt: isSet(source.tilt) ? source.tilt : this.view.tilt,
                fov: isSet(source.fov) ? source.fov : this.view.fov,
            }, this.limits());
            await this.animation.turn(turnTo, Math.max(0, action.time) * 1000);
        }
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

    async popup(name) {
        const url = await this.archive.url(name);
        if (!url) throw new Error(`The picture ${name} is missing from the tour.`);
        await PopupPicture.open(this.root, url, name);
    }

    // ---- view and drawing ----

    setView(view) {
        if (!this.position) return;
        this.view = limitView(view, this.limits());
        this.invalidate();
    }

    // A turn by the viewer's hand; while the device's motion leads, it shifts that instead.
    turnBy(view) {
        const before = this.view;
        this.setView(view);
        this.motion.shift(this.view.pan - before.pan, this.view.tilt - before.tilt);
    }

    zoom(factor) {
        this.setView({ ...this.view, fov: this.view.fov * factor });
    }

    onKey(command) {
        if (!this.position || this.root.querySelector('.vct-popup')) return false;
        const step = KEY_STEP * this.view.fov / 90;
        const v = this.view;
        const actions = {
            left: () => this.turnBy({ ...v, pan: v.pan - step }),
            right: () => this.turnBy({ ...v, pan: v.pan + step }),
            up: () => this.turnBy({ ...v, tilt: v.tilt + step }),
            down: () => this.turnBy({ ...v, tilt: v.tilt - step }),
            zoomIn: () => this.zoom(0.9),
            zoomOut: () => this.zoom(1 / 0.9),
            previous: () => this.guard(this.playback.stepScene(-1)),
            next: () => this.guard(this.playback.stepScene(1)),
            walk: () => this.playback.toggle(),
        };
        actions[command]();
        return true;
    }

    headset() {
        return this.vr.active;
    }

    onVrChange() {
        this.root.dataset.vr = String(this.vr.active);
        this.updateControls();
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
        // In a headset the session draws, at its own pace.
        if (!this.vr.active) this.renderer.draw(this.view);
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
            shown: this.renderer.blend === 1 && this.renderer.holdsScene ? keyOf(this.position) : '',
            // The tiled scene on show: the level drawn, and how many of its tiles in view are in.
            tiles: this.renderer.showsTiles && this.renderer.tileState
                ? `${this.renderer.tileState.level}:${this.renderer.tileState.loaded}/${this.renderer.tileState.visible}` : '',
        });
        this.updateLink();
    }

    // ---- controls ----

    updateControls() {
        const ready = !!this.position;
        const layout = this.skin.layout;
        const route = ready ? this.routes.routeIndex(this.position) : 0;
        this.root.dataset.walking = String(this.walking);
        this.root.dataset.guided = String(!!(this.guided && this.guided.active));
        this.bar.update({
            walking: this.walking,
            ready,
            canPrevious: ready && !!this.routes.step(this.position, -1),
            canNext: ready && !!this.routes.step(this.position, 1),
            map: !this.map ? 'none' : layout.mapButton === 'floating' ? 'floating' : 'bar',
            mapOpen: !!this.map && this.frame.mapPanel.classList.contains('vct-open'),
            progress: layout.progress,
            sceneStrip: layout.sceneStrip,
            hasSound: !!this.config && this.config.walkLines.some((w) => w.bgSound),
            soundOn: this.soundOn,
            guided: !!(this.guided && this.guided.active),
            motion: !MotionControl.available() ? 'none' : this.motion.on ? 'on' : 'off',
            vr: !!this.vrSupported && !this.vr.active,
            fullScreenAllowed: !!this.config && this.config.system.isFullScreenEnable && document.fullscreenEnabled,
            fullScreen: this.frame.fullScreen,
            time: ready ? this.routes.pathTime(this.position) : 0,
            total: ready ? this.routes.length(route) : 0,
            route,
        });
    }

    toggleMap(open) {
        if (!this.map) return;
        this.frame.mapPanel.classList.toggle('vct-open', open);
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

    // ---- map ----

    async setUpMap() {
        const system = this.config.system;
        if (!system.isHaveMap || this.config.map.lines.length === 0) return;
        const panel = this.frame.mapPanel;
        const header = element('div', 'vct-map-header', panel);
        header.append('Map');
        closeButton(header, '', 'Hide the map', () => this.toggleMap(false));
        const body = element('div', 'vct-map-body', panel);
        const marker = element('div', 'vct-marker', body);
        marker.appendChild(markerSvg(this.skin.theme.markerColor));
        const names = this.config.map.lines.map((line, i) => {
            const route = this.routes.list.findIndex((r) => r.mapLine === i);
            return route < 0 ? '' : this.routes.name(route);
        });
        this.map = new MapPanel(body, marker, (lineIndex, time) => this.guard(this.playback.jumpToMapPoint(lineIndex, time)), names);
        const url = await this.archive.url(this.config.map.imgPath);
        await this.map.load(url, this.config.map.lines);
        this.afterLayout();
        // On a small screen the map would hide the scene: it starts closed there.
        this.toggleMap(system.isShowMap && !this.frame.compact);
    }
}

// Opens an address of a hotspot: web and mail addresses and files of the tour, nothing else.
function openAddress(address, target) {
    let url;
    try {
        url = new URL(address, location.href);
    } catch {
        console.warn(`not an address: ${address}`);
        return;
    }
    if (!isOpenableAddress(url, location)) {
        console.warn(`address refused: ${address}`);
        return;
    }
    const name = target || '_blank';
    window.open(url.href, name, name === '_blank' ? 'noopener' : '');
}
