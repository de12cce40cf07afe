// What the player's benchmarks share: the browser, its memory, the figures' form, the peer's files.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

export const CHROMIUM = process.env.VCT_CHROMIUM || '/usr/bin/chromium';
export const ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
const require = createRequire(import.meta.url);

// Proportional memory of the browser: every process started from this one.
export function browserMemoryBytes() {
    const parents = new Map();
    for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
        try {
            const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
            parents.set(Number(pid), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
        } catch {
            // gone meanwhile
        }
    }
    const ours = new Set([process.pid]);
    let grew = true;
    while (grew) {
        grew = false;
        for (const [pid, parent] of parents) {
            if (!ours.has(pid) && ours.has(parent)) {
                ours.add(pid);
                grew = true;
            }
        }
    }
    ours.delete(process.pid);
    let total = 0;
    for (const pid of ours) {
        try {
            const match = /^Pss:\s+(\d+) kB/m.exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
            if (match) total += Number(match[1]) * 1024;
        } catch {
            // gone meanwhile
        }
    }
    return total;
}

export const median = (values) => {
    const sorted = values.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
    if (!sorted.length) return NaN;
    const mid = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
export const seconds = (ms) => `${(ms / 1000).toFixed(2)} s`;
export const gb = (bytes) => `${(bytes / 1024 ** 3).toFixed(2)} GB`;

// A Pannellum page `pannellum.html` in `folder` (with its files) showing `scenes` (its scene
// configurations by name, the first opening) in a viewer of `viewer` pixels; each scene
// loaded pushes its time onto window.benchLoads.
export function writePannellumPage(folder, scenes, viewer) {
    const dist = path.dirname(require.resolve('pannellum/build/pannellum.js'));
    fs.copyFileSync(path.join(dist, 'pannellum.js'), path.join(folder, 'pannellum.js'));
    fs.copyFileSync(path.join(dist, 'pannellum.css'), path.join(folder, 'pannellum.css'));
    fs.writeFileSync(path.join(folder, 'pannellum.html'), `<!DOCTYPE html>
<html><head><meta charset="utf-8"><link rel="stylesheet" href="pannellum.css"><script src="pannellum.js"></script></head>
<body style="margin:0"><div id="pano" style="width:${viewer.width}px;height:${viewer.height}px"></div>
<script>
window.benchLoads = [];
window.viewer = pannellum.viewer('pano', { default: { firstScene: '${Object.keys(scenes)[0]}', autoLoad: true, sceneFadeDuration: 0 }, scenes: ${JSON.stringify(scenes)} });
viewer.on('load', () => benchLoads.push(performance.now()));
</script></body></html>
`);
}
