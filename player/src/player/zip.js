// Reader of the tour's picture archive (images.bin): a ZIP archive, normally stored.

export class ZipError extends Error {}

export class ZipArchive {
    constructor(bytes) {
        this.bytes = bytes;
        this.entries = new Map();
        this.lowerCaseNames = new Map();
        this.readCentralDirectory();
    }

    // Entry bytes by name ("images/map.png"); names match exactly, else without regard to case.
    async read(name) {
        const entry = this.find(name);
        if (!entry) return null;
        const view = new DataView(this.bytes.buffer, this.bytes.byteOffset, this.bytes.byteLength);
        const at = entry.localHeader;
        if (view.getUint32(at, true) !== 0x04034b50) throw new ZipError(`images.bin: bad entry header for ${name}`);
        const start = at + 30 + view.getUint16(at + 26, true) + view.getUint16(at + 28, true);
        const data = this.bytes.subarray(start, start + entry.compressedSize);
        if (entry.method === 0) return data;
        if (entry.method === 8 && typeof DecompressionStream !== 'undefined') {
            const stream = new Blob([data]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
            return new Uint8Array(await new Response(stream).arrayBuffer());
        }
        throw new ZipError(`images.bin: ${name} uses a compression this browser cannot read`);
    }

    async readText(name) {
        const bytes = await this.read(name);
        return bytes ? new TextDecoder('utf-8').decode(bytes) : null;
    }

    // An object URL for an entry (pictures, sounds), typed by its extension.
    async url(name) {
        const bytes = await this.read(name);
        if (!bytes) return null;
        return URL.createObjectURL(new Blob([bytes], { type: mimeType(name) }));
    }

    find(name) {
        if (!name) return undefined;
        return this.entries.get(name) || this.entries.get(this.lowerCaseNames.get(name.toLowerCase()));
    }

    readCentralDirectory() {
        const b = this.bytes;
        const view = new DataView(b.buffer, b.byteOffset, b.byteLength);
        let end = -1;
        for (let i = b.length - 22; i >= Math.max(0, b.length - 22 - 65535); i--) {
            if (view.getUint32(i, true) === 0x06054b50) {
                end = i;
                break;
            }
        }
        if (end < 0) throw new ZipError('images.bin is not a picture archive');
        const count = view.getUint16(end + 10, true);
        let at = view.getUint32(end + 16, true);
        if (at === 0xffffffff) throw new ZipError('images.bin is too large for this player');
        const decoder = new TextDecoder('utf-8');
        for (let n = 0; n < count; n++) {
            if (at + 46 > b.length || view.getUint32(at, true) !== 0x02014b50) {
                throw new ZipError('images.bin: the archive directory is damaged');
            }
            const nameLength = view.getUint16(at + 28, true);
            const extraLength = view.getUint16(at + 30, true);
            const commentLength = view.getUint16(at + 32, true);
            const name = decoder.decode(b.subarray(at + 46, at + 46 + nameLength)).replace(/\\/g, '/');
            this.entries.set(name, {
                method: view.getUint16(at + 10, true),
                compressedSize: view.getUint32(at + 20, true),
                localHeader: view.getUint32(at + 42, true),
            });
            this.lowerCaseNames.set(name.toLowerCase(), name);
            at += 46 + nameLength + extraLength + commentLength;
        }
    }
}

const MIME_TYPES = {
    png: 'image/png', jpg: 'image/jpeg', jpeg: 'image/jpeg', gif: 'image/gif', bmp: 'image/bmp',
    webp: 'image/webp', svg: 'image/svg+xml', swf: 'application/octet-stream',
    mp3: 'audio/mpeg', wav: 'audio/wav', ogg: 'audio/ogg', m4a: 'audio/mp4',
};

export function mimeType(name) {
    const ext = (name.split('.').pop() || '').toLowerCase();
    return MIME_TYPES[ext] || 'application/octet-stream';
}
