// The control bar: walk buttons, the scene progress bar or the strip of scene buttons, zoom,
// the guided tour, map, sound, motion viewing, VR and full screen, plus the floating map
// button some skins use.
import { ICONS } from './icons.js';

export class ControlBar {
    // `actions`: previous, walk, next, zoomIn, zoomOut, guided, map, sound, motion, vr,
    // fullScreen, jump(time).
    constructor(bar, viewer, actions) {
        this.bar = bar;
        this.actions = actions;
        const button = (name, title, icon, action, parent = bar) => {
            const b = element('button', 'vct-button', parent);
            b.type = 'button';
            setTitle(b, title);
            b.dataset.control = name;
            b.innerHTML = icon;
            b.addEventListener('click', (event) => {
                event.stopPropagation();
                action();
            });
            b.addEventListener('pointerdown', (event) => event.stopPropagation());
            return b;
        };
        this.buttons = {
            previous: button('previous', 'Previous scene', ICONS.previous, actions.previous),
            play: button('play', 'Walk', ICONS.play, actions.walk),
            next: button('next', 'Next scene', ICONS.next, actions.next),
        };
        this.buttons.play.classList.add('vct-primary');
        this.progress = element('div', 'vct-progress', bar);
        const track = element('div', 'vct-progress-track', this.progress);
        this.progressFill = element('div', 'vct-progress-fill', track);
        this.progressLabel = element('span', 'vct-progress-label', this.progress);
        track.addEventListener('click', (event) => {
            const rect = track.getBoundingClientRect();
            actions.jump(Math.floor(((event.clientX - rect.left) / rect.width) * this.total));
        });
        this.strip = element('div', 'vct-strip', bar);
        this.zoomSeparator = element('span', 'vct-separator vct-zoom', bar);
        this.buttons.zoomOut = button('zoom-out', 'Zoom out', ICONS.zoomOut, actions.zoomOut);
        this.buttons.zoomIn = button('zoom-in', 'Zoom in', ICONS.zoomIn, actions.zoomIn);
        this.buttons.zoomOut.classList.add('vct-zoom');
        this.buttons.zoomIn.classList.add('vct-zoom');
        this.separator = element('span', 'vct-separator', bar);
        this.buttons.guided = button('guided', 'Guided tour', ICONS.guided, actions.guided);
        this.buttons.map = button('map', 'Show or hide the map', ICONS.map, actions.map);
        this.buttons.sound = button('sound', 'Sound on or off', ICONS.soundOn, actions.sound);
        this.buttons.motion = button('motion', 'Look around by moving the device', ICONS.motion, actions.motion);
        this.buttons.vr = button('vr', 'Enter VR', ICONS.vr, actions.vr);
        this.buttons.fullScreen = button('full-screen', 'Full screen', ICONS.fullScreen, actions.fullScreen);
        this.mapFab = button('map-fab', 'Show or hide the map', ICONS.map, actions.map, viewer);
        this.mapFab.classList.add('vct-map-fab');
        this.total = 0;
    }

    // `state`: walking, ready, canPrevious, canNext, map ('none' | 'bar' | 'floating'),
    // mapOpen, progress, sceneStrip, hasSound, soundOn, guided, motion ('none' | 'off' | 'on'),
    // vr (shown), fullScreenAllowed, fullScreen, time and total (scene of the path), route.
    update(state) {
        const b = this.buttons;
        b.play.innerHTML = state.walking ? ICONS.pause : ICONS.play;
        setTitle(b.play, state.walking ? 'Pause' : 'Walk');
        b.play.dataset.walking = String(state.walking);
        b.previous.disabled = !state.canPrevious;
        b.next.disabled = !state.canNext;
        b.play.disabled = !state.ready;
        b.map.hidden = state.map !== 'bar';
        this.mapFab.hidden = state.map !== 'floating';
        for (const m of [b.map, this.mapFab]) {
            m.classList.toggle('vct-on', state.mapOpen);
            m.setAttribute('aria-pressed', String(state.mapOpen));
        }
        this.progress.hidden = !state.progress;
        this.strip.hidden = !state.sceneStrip;
        b.sound.innerHTML = state.soundOn ? ICONS.soundOn : ICONS.soundOff;
        b.sound.setAttribute('aria-pressed', String(state.soundOn));
        b.sound.hidden = !state.hasSound;
        b.guided.disabled = !state.ready;
        b.guided.classList.toggle('vct-on', state.guided);
        b.guided.setAttribute('aria-pressed', String(state.guided));
        setTitle(b.guided, state.guided ? 'Stop the guided tour' : 'Guided tour');
        b.motion.hidden = state.motion === 'none';
        b.motion.classList.toggle('vct-on', state.motion === 'on');
        b.motion.setAttribute('aria-pressed', String(state.motion === 'on'));
        b.vr.hidden = !state.vr;
        b.fullScreen.hidden = !state.fullScreenAllowed;
        b.fullScreen.innerHTML = state.fullScreen ? ICONS.exitFullScreen : ICONS.fullScreen;
        this.separator.hidden = false;
        if (state.ready) this.updateProgress(state.time, state.total, state.route);
    }

    updateProgress(time, total, route) {
        this.total = total;
        this.progressFill.style.width = `${total > 1 ? (100 * time) / (total - 1) : 100}%`;
        this.progressLabel.textContent = `${time + 1} / ${total}`;
        if (this.strip.hidden) return;
        if (this.strip.dataset.route !== String(route) || this.strip.children.length !== total) {
            this.strip.replaceChildren();
            this.strip.dataset.route = String(route);
            for (let i = 0; i < total; i++) {
                const chip = element('button', 'vct-chip', this.strip);
                chip.type = 'button';
                chip.textContent = String(i + 1);
                setTitle(chip, `Scene ${i + 1}`);
                chip.addEventListener('click', () => this.actions.jump(i));
                chip.addEventListener('pointerdown', (event) => event.stopPropagation());
            }
        }
        Array.from(this.strip.children).forEach((chip, i) => {
            chip.classList.toggle('vct-active', i === time);
            if (i === time) chip.setAttribute('aria-current', 'step');
            else chip.removeAttribute('aria-current');
        });
        const active = this.strip.children[time];
        if (active) active.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    }
}

export function element(tag, className, parent) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (parent) parent.appendChild(e);
    return e;
}

function setTitle(e, title) {
    e.title = title;
    e.setAttribute('aria-label', title);
}

// A close button with its icon; a press on it does not reach the viewer beneath.
export function closeButton(parent, className, title, onClose) {
    const close = element('button', className, parent);
    close.type = 'button';
    close.title = title;
    close.setAttribute('aria-label', title);
    close.innerHTML = ICONS.close;
    close.addEventListener('click', onClose);
    close.addEventListener('pointerdown', (event) => event.stopPropagation());
    return close;
}
