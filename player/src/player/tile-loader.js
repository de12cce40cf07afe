// Reads and decodes the pictures of tiled scenes, a few at a time, in the order asked;
// requests no longer wanted are dropped before they start. A tour opened from disk reads each
// picture's script copy straight away: there Chromium neither fetches files nor lets WebGL
// take a picture loaded from a file address, but a picture decoded from the page's own bytes
// it takes.
import { FileAccessError, MissingFileError, missingOnDisk, readScriptCopy } from './files.js';
import { encodePath } from './loading-screen.js';

const AT_ONCE = 6;

export class TileRequestDropped extends Error {}

export class TileLoader {
    constructor(decode = decodePicture) {
        this.decode = decode;
        this.queue = [];
        this.running = 0;
    }

    // The decoded picture (an ImageBitmap) of the tour's file `name`; `owner` groups the
    // requests that keepOnly prunes.
    load(name, owner) {
        return new Promise((resolve, reject) => {
            this.queue.push({ name, owner, resolve, reject });
            this.pump();
        });
    }

    // Drops the requests of `owner` that have not started and are not among `names`.
    keepOnly(owner, names) {
        this.queue = this.queue.filter((request) => {
            if (request.owner !== owner || names.has(request.name)) return true;
            request.reject(new TileRequestDropped(request.name));
            return false;
        });
    }

    pump() {
        while (this.running < AT_ONCE && this.queue.length > 0) {
            const request = this.queue.shift();
            this.running++;
            this.decode(request.name).then(request.resolve, request.reject).finally(() => {
                this.running--;
                this.pump();
            });
        }
    }
}

async function decodePicture(name) {
    const url = encodePath(name);
    let blob;
    if (location.protocol === 'file:') {
        let bytes;
        try {
            bytes = await readScriptCopy(url);
        } catch (error) {
            throw error instanceof FileAccessError ? missingOnDisk(url) : error;
        }
        blob = new Blob([bytes], { type: 'image/jpeg' });
    } else {
        let response;
        try {
            response = await fetch(url);
        } catch (error) {
            throw new MissingFileError(`${name} could not be loaded (${error.message}).`);
        }
        if (!response.ok) throw new MissingFileError(`${name} could not be loaded (HTTP ${response.status}).`);
        blob = await response.blob();
    }
    return createImageBitmap(blob);
}
