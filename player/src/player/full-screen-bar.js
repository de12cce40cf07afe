// The bar that slides in at the top in full screen, with its button back to the page. Its
// look comes from the tour's fullscreenbar file (JSON: barStyle, buttonStyle, label,
// showMilliseconds).
import { element } from './controls.js';
import { ICONS } from './icons.js';

export class FullScreenBar {
    constructor(root, look, isFullScreen) {
        const bar = element('div', 'vct-fsbar', root);
        Object.assign(bar.style, look.barStyle || {});
        const button = element('button', '', bar);
        button.type = 'button';
        Object.assign(button.style, look.buttonStyle || {});
        button.innerHTML = ICONS.exitFullScreen;
        element('span', '', button).textContent = look.label || 'Exit full screen';
        button.addEventListener('click', () => document.exitFullscreen().catch(() => {}));
        button.addEventListener('pointerdown', (event) => event.stopPropagation());
        let hideTimer = null;
        const reveal = () => {
            if (!isFullScreen()) return;
            bar.classList.add('vct-visible');
            clearTimeout(hideTimer);
            hideTimer = setTimeout(() => bar.classList.remove('vct-visible'), look.showMilliseconds || 2500);
        };
        document.addEventListener('fullscreenchange', reveal);
        root.addEventListener('pointermove', (event) => {
            if (event.clientY - root.getBoundingClientRect().top < 80) reveal();
        });
    }

    static parse(text) {
        try {
            const look = text ? JSON.parse(text) : {};
            return look && typeof look === 'object' ? look : {};
        } catch {
            return {};
        }
    }
}
