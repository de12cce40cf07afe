// The pop-up picture: a dialog that keeps the focus until it is closed (Escape, the close
// button or a click beside the picture); the focus then returns where it was.
import { element } from './controls.js';
import { ICONS } from './icons.js';

export class PopupPicture {
    // `url`: the picture's address, revoked when the dialog closes.
    static async open(root, url, name) {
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
        return new PopupPicture(root, img, url, returnFocus);
    }

    constructor(root, img, url, returnFocus) {
        const room = { width: root.clientWidth - 48, height: root.clientHeight - 48 };
        const scale = Math.min(1, room.width / img.naturalWidth, room.height / img.naturalHeight);
        img.style.width = `${Math.floor(img.naturalWidth * scale)}px`;
        img.style.height = `${Math.floor(img.naturalHeight * scale)}px`;
        const overlay = element('div', 'vct-overlay-screen vct-popup', root);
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
            (returnFocus && returnFocus.isConnected ? returnFocus : root).focus({ preventScroll: true });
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
}
