// The hotspots of the scene on show: pictures at their bounds on the panorama, captions, hint
// pictures on hover and their actions on click.
import { directionOf, pixelToAngles, projectDirection } from './geometry.js';
import { ICONS } from './icons.js';

const CLICK_TOLERANCE = 5;

export class HotspotLayer {
    constructor(layer, hint, archive, onAction) {
        this.layer = layer;
        this.hint = hint;
        this.archive = archive;
        this.onAction = onAction;
        this.items = [];
        this.pictureUrls = new Map();
    }

    // Replaces the shown hotspots; `scene` holds the picture size and vertical extent.
    async show(hotspots, scene) {
        const token = (this.token = {});
        const items = await Promise.all(hotspots.map((h) => this.build(h)));
        if (token !== this.token) return;
        this.clear();
        this.scene = scene;
        this.items = items;
        for (const item of items) this.layer.appendChild(item.element);
    }

    clear() {
        for (const item of this.items) item.element.remove();
        this.items = [];
        this.hideHint();
    }

    // Moves every hotspot to where its bounds are seen in the view.
    place(view, width, height) {
        for (const item of this.items) {
            const box = this.screenBox(item.hotspot.bounds, view, width, height);
            const style = item.element.style;
            if (!box) {
                style.display = 'none';
                continue;
            }
            style.display = '';
            style.left = `${box.x}px`;
            style.top = `${box.y}px`;
            style.width = `${box.width}px`;
            style.height = `${box.height}px`;
        }
    }

    // The screen rectangle that holds the projected corners and edge middles of the bounds.
    screenBox(bounds, view, width, height) {
        const scene = this.scene;
        const xs = [bounds.x, bounds.x + bounds.width / 2, bounds.x + bounds.width];
        const ys = [bounds.y, bounds.y + bounds.height / 2, bounds.y + bounds.height];
        const points = [];
        for (const x of xs) {
            for (const y of ys) {
                const { lon, lat } = pixelToAngles(x, y, scene);
                const p = projectDirection(directionOf(lon, lat), view, width, height);
                if (!p) return null;
                points.push(p);
            }
        }
        const left = Math.min(...points.map((p) => p.x));
        const right = Math.max(...points.map((p) => p.x));
        const top = Math.min(...points.map((p) => p.y));
        const bottom = Math.max(...points.map((p) => p.y));
        if (right < -width || left > 2 * width || right - left > width * 2) return null;
        return { x: left, y: top, width: Math.max(4, right - left), height: Math.max(4, bottom - top) };
    }

    async build(hotspot) {
        const element = document.createElement('div');
        element.className = 'vct-hotspot';
        const [normal, over, pressed, hint] = await Promise.all(
            [hotspot.normalImg, hotspot.overImg, hotspot.pressImg, hotspot.hint].map((name) => this.picture(name)));
        let img = null;
        if (normal) {
            img = document.createElement('img');
            img.alt = '';
            img.draggable = false;
            img.src = normal;
            // Decoded before the hotspot is put on, so it never appears without its picture.
            await img.decode().catch(() => {});
            element.appendChild(img);
        } else {
            element.insertAdjacentHTML('beforeend', ICONS.hotspot.replace('<svg', '<svg class="vct-mark"'));
        }
        if (hotspot.textString) element.appendChild(caption(hotspot));
        const setPicture = (url) => {
            if (img && url) img.src = url;
        };
        element.addEventListener('pointerenter', (event) => {
            setPicture(over || normal);
            this.showHint(hint, event);
        });
        element.addEventListener('pointermove', (event) => this.moveHint(event));
        element.addEventListener('pointerleave', () => {
            setPicture(normal);
            this.hideHint();
        });
        let down = null;
        element.addEventListener('pointerdown', (event) => {
            event.stopPropagation();
            down = { x: event.clientX, y: event.clientY };
            setPicture(pressed || over || normal);
        });
        const run = () => {
            this.hideHint();
            if (hotspot.action) this.onAction(hotspot.action, hotspot);
        };
        element.addEventListener('pointerup', (event) => {
            event.stopPropagation();
            setPicture(over || normal);
            if (down && Math.hypot(event.clientX - down.x, event.clientY - down.y) <= CLICK_TOLERANCE) run();
            down = null;
        });
        // Reachable with Tab and run with Enter or Space, named by its caption or what it does.
        element.tabIndex = 0;
        element.setAttribute('role', hotspot.action ? 'button' : 'img');
        element.setAttribute('aria-label', accessibleName(hotspot));
        element.addEventListener('keydown', (event) => {
            if ((event.key === 'Enter' || event.key === ' ') && hotspot.action) {
                event.preventDefault();
                event.stopPropagation();
                run();
            }
        });
        element.addEventListener('focus', () => {
            const r = element.getBoundingClientRect();
            this.showHint(hint, { clientX: r.left + r.width / 2, clientY: r.top + r.height / 2 });
        });
        element.addEventListener('blur', () => this.hideHint());
        element.dataset.bounds = `${hotspot.bounds.x},${hotspot.bounds.y},${hotspot.bounds.width},${hotspot.bounds.height}`;
        return { hotspot, element };
    }

    async picture(name) {
        if (!name || name === 'images/') return null;
        if (!this.pictureUrls.has(name)) this.pictureUrls.set(name, this.archive.url(name).catch(() => null));
        return this.pictureUrls.get(name);
    }

    showHint(url, event) {
        if (!url) return;
        this.hint.innerHTML = '';
        const img = document.createElement('img');
        img.src = url;
        img.alt = '';
        this.hint.appendChild(img);
        this.hint.style.display = 'block';
        this.moveHint(event);
    }

    moveHint(event) {
        if (this.hint.style.display !== 'block') return;
        const frame = this.hint.parentElement.getBoundingClientRect();
        const x = event.clientX - frame.left + 14;
        const y = event.clientY - frame.top + 18;
        const w = this.hint.offsetWidth;
        const h = this.hint.offsetHeight;
        this.hint.style.left = `${Math.max(2, Math.min(x, frame.width - w - 2))}px`;
        this.hint.style.top = `${y + h > frame.height ? Math.max(2, y - h - 28) : y}px`;
    }

    hideHint() {
        this.hint.style.display = 'none';
    }
}

const ACTION_NAMES = { loadRoad: 'Go to another scene', popupImage: 'Show a picture', linkURL: 'Open a web page' };

function accessibleName(hotspot) {
    const text = (hotspot.textString || '').trim();
    const does = hotspot.action ? ACTION_NAMES[hotspot.action.kind] : '';
    if (text && text !== 'H') return does ? `${text}: ${does.toLowerCase()}` : text;
    return does || 'Hotspot';
}

function caption(hotspot) {
    const span = document.createElement('span');
    span.className = `vct-caption vct-align-${[0, 1, 2, 3].includes(hotspot.align) ? hotspot.align : 1}`;
    span.textContent = hotspot.textString;
    span.style.color = hotspot.textColor;
    span.style.fontFamily = hotspot.fontName ? `"${hotspot.fontName.replace(/["\\]/g, '')}", sans-serif` : 'sans-serif';
    span.style.fontSize = `${Math.max(6, hotspot.fontSize)}pt`;
    span.style.fontWeight = hotspot.bold ? '700' : '400';
    span.style.fontStyle = hotspot.italic ? 'italic' : 'normal';
    return span;
}
