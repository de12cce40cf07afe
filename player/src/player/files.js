// Reads the tour's files next to the page. A page opened from disk may not fetch them; the
// local publish writes a script copy of each (`<file>.js`, calling vctTourFile with the
// file's name and its bytes in base64), which a script element may load where fetch may not.
// When neither works, FileAccessError says so: a tour published for the web has no copies, so
// this browser cannot show it from disk; in a tour whose other files could be read the
// file is missing (missingOnDisk).

export class FileAccessError extends Error {}
export class MissingFileError extends Error {}
class DamagedFileError extends Error {}

export function missingOnDisk(url) {
    const name = decodeURIComponent(url);
    return new MissingFileError(`${name}.js is missing from the tour folder: a tour opened from disk reads ${name} through it.`);
}

function damagedCopy(name) {
    return new DamagedFileError(`${name}.js in the tour folder is damaged: it does not hold ${name}.`);
}

// Whole file, or the bytes [start, end) when a range is given and the server honours it
// (`partial` tells which one came back). `onProgress(received, total, arrived)` follows the
// download; `arrived` holds the bytes so far, in the buffer the whole file ends up in, where
// the size is known ahead (so views into it stay valid).
export async function readBytes(url, range, onProgress) {
    const headers = range ? { Range: `bytes=${range.start}-${range.end - 1}` } : undefined;
    let response;
    try {
        response = await fetch(url, { headers, cache: 'no-cache' });
    } catch (error) {
        if (location.protocol === 'file:') return { bytes: await readFromDiskBesidePlayer(url), partial: false };
        throw new MissingFileError(`${decodeURI(url)} could not be loaded (${error.message}).`);
    }
    if (response.status === 404) throw new MissingFileError(`${decodeURI(url)} is missing from the tour folder.`);
    if (!response.ok) throw new MissingFileError(`${decodeURI(url)} could not be loaded (HTTP ${response.status}).`);
    const bytes = onProgress && response.body ? await readStream(response, onProgress) : new Uint8Array(await response.arrayBuffer());
    return { bytes, partial: response.status === 206 };
}

async function readStream(response, onProgress) {
    const total = Number(response.headers.get('Content-Length')) || 0;
    const reader = response.body.getReader();
    // Compressed answers may hold more bytes than the length given.
    let whole = total && !response.headers.get('Content-Encoding') ? new Uint8Array(total) : null;
    const parts = [];
    let received = 0;
    for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        if (whole && received + value.length > whole.length) {
            parts.push(whole.subarray(0, received));
            whole = null;
        }
        if (whole) whole.set(value, received);
        else parts.push(value);
        received += value.length;
        onProgress(received, total, whole ? whole.subarray(0, received) : null);
    }
    if (whole) return whole.subarray(0, received);
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const part of parts) {
        bytes.set(part, at);
        at += part.length;
    }
    return bytes;
}

// The player itself was read from this folder, so the tour's files can be read: one that
// cannot is missing.
async function readFromDiskBesidePlayer(url) {
    try {
        return await readFromDisk(url);
    } catch (error) {
        throw error instanceof FileAccessError ? missingOnDisk(url) : error;
    }
}

// A file of a tour opened from disk: a request where the browser allows it, else its script copy.
export async function readFromDisk(url) {
    try {
        return await readWithRequest(url);
    } catch {
        return readScriptCopy(url);
    }
}

function readWithRequest(url) {
    return new Promise((resolve, reject) => {
        const request = new XMLHttpRequest();
        try {
            request.open('GET', url);
            request.responseType = 'arraybuffer';
        } catch (error) {
            reject(error);
            return;
        }
        request.onload = () => ((request.status === 0 || request.status === 200) && request.response
            ? resolve(new Uint8Array(request.response))
            : reject(new FileAccessError(url)));
        request.onerror = () => reject(new FileAccessError(url));
        request.send();
    });
}

// Script copies being loaded, by file name: { promise, resolve, reject }.
const pending = new Map();

// A file of a tour opened from disk through its script copy alone: for files that only a
// tour opened from disk reads this way (the tiles), where a request first would fail and
// leave an error in the console for each.
export function readScriptCopy(url) {
    const name = decodeURIComponent(url);
    if (!pending.has(name)) {
        const entry = {};
        entry.promise = new Promise((resolve, reject) => {
            entry.resolve = resolve;
            entry.reject = reject;
            window.vctTourFile = deliver;
            const script = document.createElement('script');
            script.src = `${url}.js`;
            script.onerror = () => {
                pending.delete(name);
                script.remove();
                reject(new FileAccessError(url));
            };
            // A copy runs before its load event: one that did not hand over its file is damaged.
            script.onload = () => {
                script.remove();
                if (pending.get(name) !== entry) return;
                pending.delete(name);
                reject(damagedCopy(name));
            };
            document.head.appendChild(script);
        });
        pending.set(name, entry);
    }
    return pending.get(name).promise;
}

function deliver(name, base64) {
    const entry = pending.get(name);
    if (!entry) return;
    pending.delete(name);
    try {
        entry.resolve(decodeBase64(base64));
    } catch {
        entry.reject(damagedCopy(name));
    }
}

export function decodeBase64(text) {
    if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(text);
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
}
