// A tiny static web server for a published tour folder on 127.0.0.1, with byte ranges.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
    '.json': 'application/json', '.swf': 'application/octet-stream', '.bin': 'application/octet-stream',
    '.flv': 'video/x-flv', '.wav': 'audio/wav', '.png': 'image/png', '.jpg': 'image/jpeg', '.jpeg': 'image/jpeg',
};

// Serves `root`; `log` collects every request as { url, range, status }.
export async function serveFolder(root, log = []) {
    const base = path.resolve(root);
    const server = http.createServer((request, response) => {
        const url = new URL(request.url, 'http://127.0.0.1');
        const file = path.resolve(base, `.${decodeURIComponent(url.pathname)}`);
        const entry = { url: url.pathname, range: request.headers.range || null, status: 0 };
        log.push(entry);
        if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            entry.status = 404;
            response.writeHead(404).end('not found');
            return;
        }
        const size = fs.statSync(file).size;
        const headers = { 'Content-Type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream', 'Accept-Ranges': 'bytes' };
        const range = /^bytes=(\d+)-(\d*)$/.exec(request.headers.range || '');
        if (range) {
            const start = Number(range[1]);
            const end = Math.min(size - 1, range[2] ? Number(range[2]) : size - 1);
            if (start >= size || end < start) {
                entry.status = 416;
                response.writeHead(416, { 'Content-Range': `bytes */${size}` }).end();
                return;
            }
            entry.status = 206;
            response.writeHead(206, { ...headers, 'Content-Range': `bytes ${start}-${end}/${size}`, 'Content-Length': end - start + 1 });
            fs.createReadStream(file, { start, end }).pipe(response);
            return;
        }
        entry.status = 200;
        response.writeHead(200, { ...headers, 'Content-Length': size });
        fs.createReadStream(file).pipe(response);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((resolve) => {
        server.close(resolve);
        // The browser keeps its connections open for later requests; they end with the server.
        server.closeAllConnections();
    }), log };
}
