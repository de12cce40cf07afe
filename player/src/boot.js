// swfObject.js: the boot script of a published tour. The page builds an SWFObject and calls
// write(); this turns the page's block into the tour player, loaded from the movie file
// named first (vctPlayer.swf, our player script), with the page's variables.
import { fileAccessMessage, escapeHtml } from './messages.js';
import { FileAccessError, missingOnDisk, readFromDisk } from './player/files.js';

const BOOT_STYLE = `
.vct-host { position: relative; overflow: hidden; font-family: system-ui, 'Segoe UI', Helvetica, Arial, sans-serif; }
.vct-boot { position: absolute; inset: 0; display: flex; flex-direction: column; align-items: center; justify-content: center; gap: 14px; background: #15181c; color: #e8eaed; text-align: center; padding: 24px; box-sizing: border-box; }
.vct-boot h2 { margin: 0; font-size: 19px; font-weight: 600; }
.vct-boot p { margin: 0; max-width: 520px; font-size: 14px; line-height: 1.5; opacity: .9; }
.vct-boot code { background: rgba(127,127,127,.28); padding: 2px 6px; border-radius: 4px; }
.vct-spinner { width: 46px; height: 46px; border-radius: 50%; border: 4px solid rgba(255,255,255,.18); border-top-color: #fff; animation: vct-spin 0.9s linear infinite; }
@keyframes vct-spin { to { transform: rotate(360deg); } }
`;

const players = new Map();

function loadPlayerScript(movie, configFile) {
    if (!players.has(movie)) players.set(movie, fetchPlayer(movie, configFile));
    return players.get(movie);
}

// The player is read as data and run from a blob address, so that its file name and the
// type a web server gives it do not matter.
async function fetchPlayer(movie, configFile) {
    let source;
    try {
        const response = await fetch(movie, { cache: 'no-cache' });
        if (!response.ok) throw new BootError(`The player file ${movie} is missing from the tour folder (HTTP ${response.status}).`);
        source = await response.text();
    } catch (error) {
        if (error instanceof BootError) throw error;
        if (location.protocol !== 'file:') throw new BootError(`The player file ${movie} could not be loaded (${error.message}).`);
        source = await readFromDiskAsText(movie, configFile);
    }
    const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    await new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = url;
        script.onload = resolve;
        script.onerror = () => reject(new BootError(`The player file ${movie} could not be started.`));
        document.head.appendChild(script);
    });
    if (!window.VistacraftPlayer) throw new BootError(`${movie} is not a tour player.`);
    return window.VistacraftPlayer;
}

// A tour opened from disk: the player's script copy where the browser refuses fetch. Only a
// tour published for the web comes without copies; where the configuration's copy is there,
// the player's is missing.
async function readFromDiskAsText(movie, configFile) {
    try {
        return new TextDecoder('utf-8').decode(await readFromDisk(movie));
    } catch (error) {
        if (!(error instanceof FileAccessError)) throw new BootError(error.message);
        const hasCopies = await readFromDisk(configFile).then(() => true, (e) => !(e instanceof FileAccessError));
        throw hasCopies ? new BootError(missingOnDisk(movie).message) : new FileAccessBootError();
    }
}

class BootError extends Error {}
class FileAccessBootError extends BootError {}

function showMessage(host, title, html) {
    const box = document.createElement('div');
    box.className = 'vct-boot';
    box.innerHTML = `<h2>${escapeHtml(title)}</h2><p>${html}</p>`;
    host.replaceChildren(box);
}

// Phones lay the page out at their own width only with a viewport declaration; the page as
// published has none.
function declareViewport() {
    if (document.querySelector('meta[name="viewport"]')) return;
    const meta = document.createElement('meta');
    meta.name = 'viewport';
    meta.content = 'width=device-width, initial-scale=1';
    document.head.appendChild(meta);
}

// The player speaks English; the published page names no language.
function declareLanguage() {
    if (!document.documentElement.lang) document.documentElement.lang = 'en';
}

function installStyle() {
    if (document.getElementById('vct-boot-style')) return;
    const style = document.createElement('style');
    style.id = 'vct-boot-style';
    style.textContent = BOOT_STYLE;
    document.head.appendChild(style);
}

function size(value, fallback) {
    const n = parseInt(value, 10);
    return Number.isFinite(n) && n > 0 ? n : fallback;
}

class SWFObject {
    constructor(movie, id, width, height, version, background) {
        this.movie = movie;
        this.id = id;
        this.width = width;
        this.height = height;
        this.version = version;
        this.background = background;
        this.variables = {};
        this.params = {};
    }

    addVariable(name, value) {
        this.variables[name] = value;
    }

    getVariable(name) {
        return this.variables[name];
    }

    addParam(name, value) {
        this.params[name] = value;
    }

    getParam(name) {
        return this.params[name];
    }

    write(target) {
        const block = typeof target === 'string' ? document.getElementById(target) : target;
        if (!block) return false;
        declareViewport();
        declareLanguage();
        installStyle();
        // A size in per cent ("100%") makes the player fill the window.
        const fill = /%\s*$/.test(String(this.width)) || /%\s*$/.test(String(this.height));
        const width = fill ? innerWidth : size(this.width, 800);
        const height = fill ? innerHeight : size(this.height, 600);
        const host = document.createElement('div');
        host.className = 'vct-host';
        host.id = this.id;
        host.style.width = `${width}px`;
        host.style.height = `${height}px`;
        if (fill) Object.assign(host.style, { position: 'fixed', left: '0', top: '0' });
        host.style.background = this.background || '#FFFFFF';
        host.innerHTML = '<div class="vct-boot"><div class="vct-spinner"></div></div>';
        block.replaceChildren(host);
        // A player that cannot start (no WebGL, a broken player file) says so in the block.
        loadPlayerScript(this.movie, this.variables.iniFile || 'config.bin')
            .then((player) => player.start(host, { width, height, fill, variables: { ...this.variables }, params: { ...this.params } }))
            .catch((error) => {
                console.error(error);
                if (error instanceof FileAccessBootError) {
                    const message = fileAccessMessage(decodeURIComponent(location.pathname.split('/').pop()));
                    showMessage(host, message.title, message.html);
                } else {
                    showMessage(host, 'This tour cannot be shown', escapeHtml(error && error.message ? error.message : String(error)));
                }
            });
        return true;
    }
}

window.SWFObject = SWFObject;
