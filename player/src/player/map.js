// The map panel: the map picture with every walked line, its key points and the viewer's
// position and heading; a click on a line or a point jumps there. From the keyboard the arrows
// choose a key point (left and right along a line, up and down between lines) and Enter goes.

const PICK_DISTANCE = 12;

export class MapPanel {
    // `names[lineIndex]`: what the viewer hears for a line.
    constructor(body, marker, onPick, names = []) {
        this.body = body;
        this.marker = marker;
        this.onPick = onPick;
        this.names = names;
        this.canvas = document.createElement('canvas');
        this.canvas.setAttribute('aria-hidden', 'true');
        body.insertBefore(this.canvas, marker);
        this.lines = [];
        this.scale = 1;
        this.cursor = null;
        body.tabIndex = 0;
        body.setAttribute('role', 'group');
        body.setAttribute('aria-roledescription', 'map');
        body.setAttribute('aria-label', 'Map: arrow keys choose a place on a path, Enter goes there');
        this.announcer = document.createElement('span');
        this.announcer.className = 'vct-hidden-text';
        this.announcer.setAttribute('aria-live', 'polite');
        body.appendChild(this.announcer);
        body.addEventListener('pointerdown', (event) => event.stopPropagation());
        body.addEventListener('click', (event) => this.pick(event));
        body.addEventListener('keydown', (event) => this.onKey(event));
        body.addEventListener('blur', () => {
            this.cursor = null;
            this.draw();
        });
    }

    onKey(event) {
        const moves = { ArrowLeft: [0, -1], ArrowRight: [0, 1], ArrowUp: [-1, 0], ArrowDown: [1, 0], Home: [0, -Infinity], End: [0, Infinity] };
        const go = event.key === 'Enter' || event.key === ' ';
        if (!moves[event.key] && !go) return;
        event.preventDefault();
        event.stopPropagation();
        const walked = this.lines.map((line, i) => i).filter((i) => this.lines[i].keyPoints.length > 0);
        if (walked.length === 0) return;
        if (!this.cursor) {
            const line = Number(this.marker.dataset.line);
            this.cursor = walked.includes(line) ? { line, point: this.pointIndex(line, Number(this.marker.dataset.time)) } : { line: walked[0], point: 0 };
        }
        if (go) {
            const point = this.lines[this.cursor.line].keyPoints[this.cursor.point];
            this.onPick(this.cursor.line, point.time);
            return;
        }
        const [lineStep, pointStep] = moves[event.key];
        const at = walked.indexOf(this.cursor.line);
        const line = walked[Math.max(0, Math.min(walked.length - 1, at + lineStep))];
        const last = this.lines[line].keyPoints.length - 1;
        const point = Math.max(0, Math.min(last, (line === this.cursor.line ? this.cursor.point : 0) + pointStep));
        this.cursor = { line, point };
        this.draw();
        this.announcer.textContent = `${this.names[line] || `Path ${line + 1}`}, place ${point + 1} of ${last + 1}`;
    }

    pointIndex(line, time) {
        const index = this.lines[line].keyPoints.findIndex((p) => p.time === time);
        return index < 0 ? 0 : index;
    }

    // `lines`: [{ color, width, keyPoints: [{x, y, angle, time}] }], in map picture pixels.
    async load(pictureUrl, lines) {
        this.lines = lines;
        this.picture = pictureUrl ? await loadImage(pictureUrl) : null;
    }

    // Fits the map picture into the given size.
    resize(maxWidth, maxHeight) {
        const w = this.picture ? this.picture.naturalWidth : 800;
        const h = this.picture ? this.picture.naturalHeight : 600;
        this.scale = Math.min(maxWidth / w, maxHeight / h);
        this.canvas.width = Math.max(1, Math.round(w * this.scale));
        this.canvas.height = Math.max(1, Math.round(h * this.scale));
        this.draw();
    }

    draw() {
        const ctx = this.canvas.getContext('2d');
        const s = this.scale;
        ctx.fillStyle = '#ffffff';
        ctx.fillRect(0, 0, this.canvas.width, this.canvas.height);
        if (this.picture) ctx.drawImage(this.picture, 0, 0, this.canvas.width, this.canvas.height);
        ctx.lineCap = 'round';
        ctx.lineJoin = 'round';
        for (const line of this.lines) {
            if (line.keyPoints.length === 0) continue;
            ctx.strokeStyle = line.color;
            ctx.lineWidth = Math.max(1.5, line.width * s * 1.5);
            ctx.beginPath();
            line.keyPoints.forEach((p, i) => (i ? ctx.lineTo(p.x * s, p.y * s) : ctx.moveTo(p.x * s, p.y * s)));
            ctx.stroke();
            for (const p of line.keyPoints) {
                ctx.beginPath();
                ctx.arc(p.x * s, p.y * s, 3.5, 0, Math.PI * 2);
                ctx.fillStyle = '#ffffff';
                ctx.fill();
                ctx.lineWidth = 2;
                ctx.strokeStyle = line.color;
                ctx.stroke();
            }
        }
        const chosen = this.cursor && this.lines[this.cursor.line].keyPoints[this.cursor.point];
        if (chosen) {
            ctx.beginPath();
            ctx.arc(chosen.x * s, chosen.y * s, 9, 0, Math.PI * 2);
            ctx.lineWidth = 3;
            ctx.strokeStyle = '#000000';
            ctx.stroke();
            ctx.lineWidth = 1.5;
            ctx.strokeStyle = '#ffffff';
            ctx.stroke();
        }
    }

    // Puts the marker at key point `time` of line `lineIndex`, heading `angle` + `pan` degrees.
    setPosition(lineIndex, time, pan) {
        const line = this.lines[lineIndex];
        const point = line && (line.keyPoints.find((p) => p.time === time) || line.keyPoints[time]);
        if (!point) {
            this.marker.style.display = 'none';
            return;
        }
        this.marker.style.display = 'block';
        this.marker.style.left = `${point.x * this.scale}px`;
        this.marker.style.top = `${point.y * this.scale}px`;
        this.marker.style.transform = `rotate(${point.angle + pan}deg)`;
        this.marker.dataset.line = String(lineIndex);
        this.marker.dataset.time = String(time);
    }

    setHeading(lineIndex, time, pan) {
        const line = this.lines[lineIndex];
        const point = line && (line.keyPoints.find((p) => p.time === time) || line.keyPoints[time]);
        if (point) this.marker.style.transform = `rotate(${point.angle + pan}deg)`;
    }

    // Nearest key point, or the key point nearest along the nearest line segment.
    pick(event) {
        const rect = this.canvas.getBoundingClientRect();
        const x = (event.clientX - rect.left) / this.scale;
        const y = (event.clientY - rect.top) / this.scale;
        const limit = PICK_DISTANCE / this.scale;
        let best = null;
        this.lines.forEach((line, lineIndex) => {
            line.keyPoints.forEach((p, i) => {
                const d = Math.hypot(p.x - x, p.y - y);
                if (d <= limit && (!best || d < best.distance)) best = { lineIndex, time: p.time, distance: d };
                const q = line.keyPoints[i + 1];
                if (!q) return;
                const { distance, along } = segmentDistance(x, y, p, q);
                if (distance <= limit && (!best || distance < best.distance)) {
                    best = { lineIndex, time: along < 0.5 ? p.time : q.time, distance };
                }
            });
        });
        if (best) this.onPick(best.lineIndex, best.time);
    }
}

function segmentDistance(x, y, p, q) {
    const dx = q.x - p.x;
    const dy = q.y - p.y;
    const length2 = dx * dx + dy * dy;
    const along = length2 ? Math.max(0, Math.min(1, ((x - p.x) * dx + (y - p.y) * dy) / length2)) : 0;
    return { distance: Math.hypot(p.x + along * dx - x, p.y + along * dy - y), along };
}

function loadImage(url) {
    return new Promise((resolve) => {
        const img = new Image();
        img.onload = () => resolve(img);
        img.onerror = () => resolve(null);
        img.src = url;
    });
}

// The map's position marker in the skin's colour (set as attributes: the colour comes from
// the tour's files).
export function markerSvg(colour) {
    const NS = 'http://www.w3.org/2000/svg';
    const make = (tag, attributes, parent) => {
        const e = document.createElementNS(NS, tag);
        for (const [name, value] of Object.entries(attributes)) e.setAttribute(name, value);
        if (parent) parent.appendChild(e);
        return e;
    };
    const svg = make('svg', { viewBox: '0 0 34 34', width: '34', height: '34', 'aria-hidden': 'true' });
    make('path', { d: 'M17 17 L33 8 A18 18 0 0 1 33 26 Z', fill: colour, 'fill-opacity': '.42' }, svg);
    make('circle', { cx: '17', cy: '17', r: '6.5', fill: colour, stroke: '#fff', 'stroke-width': '2.5' }, svg);
    return svg;
}

