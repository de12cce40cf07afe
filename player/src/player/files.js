// Reads the tour's files next to the page. A page opened from disk may not be allowed to;
// that is reported as FileAccessError so the player can say how to view the tour.

export class FileAccessError extends Error {}
export class MissingFileError extends Error {}

// Whole file, or the bytes [start, end) when a range is given and the server honours it
// (`partial` tells which one came back).
export async function readBytes(url, range) {
    const headers = range ? { Range: `bytes=${range.start}-${range.end - 1}` } : undefined;
    let response;
    try {
        response = await fetch(url, { headers, cache: 'no-cache' });
    } catch (error) {
        if (location.protocol === 'file:') return readWithRequest(url);
        throw new MissingFileError(`${url} could not be loaded (${error.message})`);
    }
    if (response.status === 404) throw new MissingFileError(`${url} is missing from the tour folder`);
    if (!response.ok) throw new MissingFileError(`${url} could not be loaded (HTTP ${response.status})`);
    const bytes = new Uint8Array(await response.arrayBuffer());
    return { bytes, partial: response.status === 206 };
}

// Some embedded browsers let a page opened from disk read its folder only this way.
function readWithRequest(url) {
    return new Promise((resolve, reject) => {
        const request = new XMLHttpRequest();
        try {
            request.open('GET', url);
            request.responseType = 'arraybuffer';
        } catch {
            reject(new FileAccessError(url));
            return;
        }
        request.onload = () => {
            if ((request.status === 0 || request.status === 200) && request.response) {
                resolve({ bytes: new Uint8Array(request.response), partial: false });
            } else {
                reject(new FileAccessError(url));
            }
        };
        request.onerror = () => reject(new FileAccessError(url));
        request.send();
    });
}
