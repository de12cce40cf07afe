// The player's page block and the frame inside it: the title, the viewer with its canvas and
// layers, the control bar, and where each goes for the page's size. The block either keeps
// the skin's size (centred in the window, shrunk to a smaller one) or fills the window, the
// skin's title and bar keeping their size and the viewer taking the rest.
import css from './player.css';
import { element } from './controls.js';
import { fitBlock } from './geometry.js';
import { applyTheme, computeLayout } from './skin.js';

// Below this width the player is laid out for a phone.
const COMPACT_WIDTH = 640;

export class PlayerFrame {
    // `settings`: { width, height, fill }; `onLayout()` follows every new layout.
    constructor(host, settings, skin, onLayout) {
        this.host = host;
        this.settings = settings;
        this.skin = skin;
        this.onLayout = onLayout;
        this.fullScreen = false;
        this.scale = 1;
        this.viewerSize = { width: settings.width, height: settings.height };
        installStyle();
        const root = element('div', 'vct-player');
        root.tabIndex = 0;
        root.setAttribute('role', 'application');
        root.setAttribute('aria-roledescription', 'virtual tour');
        root.setAttribute('aria-label', 'Virtual tour: arrow keys turn, + and - zoom, Page Up and Page Down step, Space walks');
        root.dataset.state = 'loading';
        root.dataset.pageSize = settings.fill ? 'fill' : 'skin';
        this.root = root;
        this.title = element('div', 'vct-title', root);
        this.tourLabel = element('span', 'vct-tour', this.title);
        this.sceneLabel = element('span', 'vct-scene-label', this.title);
        this.sceneLabel.setAttribute('aria-live', 'polite');
        this.viewer = element('div', 'vct-viewer', root);
        this.canvas = element('canvas', 'vct-canvas', this.viewer);
        this.canvas.setAttribute('aria-hidden', 'true');
        this.hotspotLayer = element('div', 'vct-hotspots', this.viewer);
        this.mapPanel = element('div', 'vct-map', this.viewer);
        this.busy = element('div', 'vct-busy', this.viewer);
        this.busy.setAttribute('role', 'status');
        this.notice = element('div', 'vct-notice', this.viewer);
        this.notice.setAttribute('role', 'alert');
        this.notice.hidden = true;
        this.controls = element('div', 'vct-controls', root);
        this.hint = element('div', 'vct-hint', root);
        host.replaceChildren(root);
        applyTheme(root, skin.theme);
        // A resize of the window, a turn of the phone, or the page's block changing size.
        window.addEventListener('resize', () => this.fit());
        window.addEventListener('orientationchange', () => this.fit());
        new ResizeObserver(() => this.layout()).observe(root);
        document.addEventListener('fullscreenchange', () => {
            this.fullScreen = document.fullscreenElement === root;
            this.layout();
        });
    }

    setSkin(skin) {
        this.skin = skin;
        this.root.dataset.skin = skin.name;
        applyTheme(this.root, skin.theme);
        this.layout();
    }

    // Sizes the page block for the window and lays the frame out in it.
    fit() {
        const windowWidth = document.documentElement.clientWidth || innerWidth;
        const windowHeight = innerHeight;
        let size;
        if (this.settings.fill) {
            size = { width: windowWidth, height: windowHeight, scale: 1 };
            Object.assign(this.host.style, { position: 'fixed', left: '0', top: '0', margin: '0' });
        } else {
            size = fitBlock(this.settings.width, this.settings.height, windowWidth, windowHeight);
            Object.assign(this.host.style, {
                position: 'absolute',
                left: `${Math.max(0, Math.floor((windowWidth - size.width) / 2))}px`,
                top: `${Math.max(0, Math.floor((windowHeight - size.height) / 2))}px`,
                margin: '0',
            });
        }
        this.width = size.width;
        this.height = size.height;
        this.scale = size.scale;
        Object.assign(this.host.style, { width: `${size.width}px`, height: `${size.height}px` });
        this.root.style.width = `${size.width}px`;
        this.root.style.height = `${size.height}px`;
        this.compact = size.width < COMPACT_WIDTH;
        this.root.classList.toggle('vct-compact', this.compact);
        this.layout();
    }

    layout() {
        if (this.width === undefined) return;
        const width = this.fullScreen ? this.root.clientWidth : this.width;
        const height = this.fullScreen ? this.root.clientHeight : this.height;
        const plan = computeLayout(this.skin, width, height, { fullScreen: this.fullScreen, scale: this.scale, fill: this.settings.fill });
        const v = plan.viewer;
        place(this.viewer, v);
        this.viewerSize = { width: v.width, height: v.height };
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
        this.placeMapPanel();
        this.onLayout();
    }

    placeMapPanel() {
        const corner = this.skin.layout.map || 'top-left';
        const inset = 12;
        const style = this.mapPanel.style;
        style.left = style.right = style.top = style.bottom = '';
        const [vertical, horizontal] = corner.split('-');
        style[horizontal === 'right' ? 'right' : 'left'] = `${inset}px`;
        const titleOverlay = this.title.classList.contains('vct-overlay');
        const belowTitle = titleOverlay && vertical === 'top' && horizontal === 'left' ? 52 : inset;
        const overlayBar = this.controls.parentElement === this.viewer ? 62 : 0;
        const fab = this.skin.layout.mapButton === 'floating' ? 58 : 0;
        style[vertical === 'bottom' ? 'bottom' : 'top'] = `${vertical === 'bottom' ? inset + Math.max(overlayBar, fab) : belowTitle}px`;
    }

    // The room the map picture may take in the viewer.
    mapRoom() {
        const { width, height } = this.viewerSize;
        const share = this.compact ? 0.8 : 0.36;
        return { width: Math.min(width * share, 340), height: Math.min(height * 0.5, 260) };
    }
}

function installStyle() {
    if (document.getElementById('vct-player-style')) return;
    const style = document.createElement('style');
    style.id = 'vct-player-style';
    style.textContent = css;
    document.head.appendChild(style);
}

function place(e, box) {
    Object.assign(e.style, { left: `${box.x}px`, top: `${box.y}px`, width: `${box.width}px`, height: `${box.height}px` });
}
