// The loading window over the player until the first scene shows, its progress text, and the
// message that replaces the player when the tour cannot start.
import { element } from './controls.js';

const IMAGE_TYPES = /\.(png|jpe?g|gif|svg|webp|bmp)$/i;

export class LoadingScreen {
    // `busy`: the small indicator over the viewer that repeats the text while a scene loads.
    constructor(root, busy) {
        this.root = root;
        this.busy = busy;
        this.element = element('div', 'vct-overlay-screen vct-loading', root);
        this.picture = element('div', 'vct-loading-picture', this.element);
        element('div', 'vct-spinner', this.picture);
        this.text = element('div', 'vct-loading-text', this.element);
        this.text.setAttribute('role', 'status');
    }

    // The page's loading picture (`lwImg`), else the tour's waiting movie when it is a picture.
    async showWaiting(lwImg, waitSwf, archive) {
        let url = null;
        if (lwImg && IMAGE_TYPES.test(lwImg)) url = encodePath(lwImg);
        else if (waitSwf && waitSwf !== 'images/') {
            const svg = await archive.readText(waitSwf);
            if (svg && svg.includes('<svg')) url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
        }
        if (!url) return;
        const img = new Image();
        img.alt = '';
        img.src = url;
        this.picture.replaceChildren(img);
    }

    setText(text) {
        this.text.textContent = text;
        this.busy.textContent = text;
    }

    showBytes(what, received, total) {
        const mb = (n) => (n / 1048576).toFixed(1);
        this.setText(total ? `${what} ${Math.min(100, Math.floor((100 * received) / total))} % of ${mb(total)} MB` : `${what} ${mb(received)} MB`);
    }

    videoStatus(status) {
        if (status.stage === 'read') this.showBytes('Loading scenes…', status.received, status.total);
        else this.setText('Preparing the scene…');
    }

    done() {
        this.element.classList.add('vct-done');
    }

    showError(error) {
        this.root.dataset.state = 'error';
        this.done();
        const box = element('div', 'vct-overlay-screen vct-message', this.root);
        box.setAttribute('role', 'alert');
        element('h2', '', box).textContent = 'This tour cannot be shown';
        element('p', '', box).textContent = describe(error);
    }
}

export function describe(error) {
    return error && error.message ? error.message : String(error);
}

// A file path of the tour as a URL relative to the page.
export function encodePath(path) {
    return path.replace(/\\/g, '/').split('/').map(encodeURIComponent).join('/');
}
