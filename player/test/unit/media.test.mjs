// The readers of the tour's binary files: the picture archive, the walk videos and the one-frame
// MP4 wrapper.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import zlib from 'node:zlib';
import { FlvError, codecString, frameRanges, parseFlv } from '../../src/player/flv.js';
import { pictureSize, singleFrameMp4 } from '../../src/player/mp4.js';
import { ZipArchive, ZipError, mimeType } from '../../src/player/zip.js';
import { WalkVideo } from '../../src/player/video.js';

// ---- ZIP ----

function zip(entries) {
    const locals = [];
    const centrals = [];
    let offset = 0;
    for (const { name, data, method = 0 } of entries) {
        const stored = method === 8 ? zlib.deflateRawSync(data) : Buffer.from(data);
        const nameBytes = Buffer.from(name);
        const local = Buffer.alloc(30);
        local.writeUInt32LE(0x04034b50, 0);
        local.writeUInt16LE(method, 8);
        local.writeUInt32LE(stored.length, 18);
        local.writeUInt32LE(data.length, 22);
        local.writeUInt16LE(nameBytes.length, 26);
        const central = Buffer.alloc(46);
        central.writeUInt32LE(0x02014b50, 0);
        central.writeUInt16LE(method, 10);
        central.writeUInt32LE(stored.length, 20);
        central.writeUInt32LE(data.length, 24);
        central.writeUInt16LE(nameBytes.length, 28);
        central.writeUInt32LE(offset, 42);
        locals.push(local, nameBytes, stored);
        centrals.push(central, nameBytes);
        offset += 30 + nameBytes.length + stored.length;
    }
    const directory = Buffer.concat(centrals);
    const end = Buffer.alloc(22);
    end.writeUInt32LE(0x06054b50, 0);
    end.writeUInt16LE(entries.length, 8);
    end.writeUInt16LE(entries.length, 10);
    end.writeUInt32LE(directory.length, 12);
    end.writeUInt32LE(offset, 16);
    return new Uint8Array(Buffer.concat([...locals, directory, end]));
}

test('the picture archive gives its entries by name, stored or deflated', async () => {
    const archive = new ZipArchive(zip([
        { name: 'images/Classic.swf', data: Buffer.from('{"format":"vistacraft-skin"}') },
        { name: 'images/map.PNG', data: Buffer.from('x'.repeat(500)), method: 8 },
    ]));
    assert.equal(await archive.readText('images/Classic.swf'), '{"format":"vistacraft-skin"}');
    assert.equal(await archive.readText('images/map.png'), 'x'.repeat(500), 'names match without regard to case');
    assert.equal(await archive.read('images/none.png'), null);
    assert.equal(await archive.read(''), null);
    assert.equal(mimeType('images/map.PNG'), 'image/png');
});

test('a damaged archive is refused', () => {
    const good = zip([{ name: 'images/a.png', data: Buffer.from('abc') }]);
    assert.throws(() => new ZipArchive(good.slice(0, good.length - 22)), ZipError, 'no directory end');
    const broken = good.slice();
    broken[good.length - 22 - 46 - 12] ^= 0xff; // inside the directory record's signature
    assert.throws(() => new ZipArchive(broken), ZipError);
});

// ---- FLV ----

function tag(type, data) {
    const header = Buffer.alloc(11);
    header[0] = type;
    header.writeUIntBE(data.length, 1, 3);
    const size = Buffer.alloc(4);
    size.writeUInt32BE(11 + data.length);
    return Buffer.concat([header, data, size]);
}

const AVCC = Buffer.from([1, 0x64, 0, 0x28, 0xff, 0xe1, 0, 2, 0x67, 0x64, 1, 0, 2, 0x68, 0xee]);

function video(frames, config = AVCC) {
    const head = Buffer.from([0x46, 0x4c, 0x56, 1, 1, 0, 0, 0, 9, 0, 0, 0, 0]);
    const tags = [
        tag(18, Buffer.from('metadata')),
        tag(9, Buffer.concat([Buffer.from([0x17, 0, 0, 0, 0]), config])),
        ...frames.map((f) => tag(9, Buffer.concat([Buffer.from([0x17, 1, 0, 0, 0]), f]))),
    ];
    return new Uint8Array(Buffer.concat([head, ...tags]));
}

test('a walk video gives its decoder configuration and one frame per scene', () => {
    const frames = [Buffer.from('scene one'), Buffer.from('scene two!'), Buffer.from('three')];
    const bytes = video(frames);
    const parsed = parseFlv(bytes);
    assert.deepEqual(Buffer.from(parsed.avcC), AVCC);
    assert.deepEqual(parsed.frames.map((f) => Buffer.from(f.data).toString()), ['scene one', 'scene two!', 'three']);
    assert.equal(parsed.end, bytes.length);
    assert.equal(codecString(parsed.avcC), 'avc1.640028');
    // The publisher's time stamps: the first frame's length, then where each later frame ends.
    const ends = parsed.frames.map((f) => f.offset + 11 + 5 + f.data.length + 4);
    const stamps = [ends[0] - parsed.frames[0].offset, ends[1], ends[2]];
    const ranges = frameRanges(stamps, parsed.frames[0].offset);
    ranges.forEach((range, n) => {
        const alone = parseFlv(bytes.subarray(range.start, range.end), range.start);
        assert.equal(Buffer.from(alone.frames[0].data).toString(), frames[n].toString(), `range of scene ${n + 1}`);
    });
});

test('a video cut short gives only its whole frames; other files are refused', () => {
    const bytes = video([Buffer.from('scene one'), Buffer.from('scene two')]);
    assert.equal(parseFlv(bytes.subarray(0, bytes.length - 6)).frames.length, 1);
    assert.throws(() => parseFlv(new Uint8Array([0x50, 0x4b, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0])), FlvError);
    const damaged = bytes.slice();
    damaged[13] = 0x33; // the first tag's type
    assert.throws(() => parseFlv(damaged), FlvError);
});

// ---- MP4 and the picture size ----

class BitWriter {
    constructor() {
        this.bits = [];
    }

    put(value, count) {
        for (let i = count - 1; i >= 0; i--) this.bits.push((value >> i) & 1);
    }

    ue(value) {
        const code = value + 1;
        const length = Math.floor(Math.log2(code));
        this.put(0, length);
        this.put(code, length + 1);
    }

    bytes() {
        const bits = [...this.bits, 1];
        while (bits.length % 8) bits.push(0);
        return Array.from({ length: bits.length / 8 }, (_, i) => bits.slice(8 * i, 8 * i + 8).reduce((v, b) => v * 2 + b, 0));
    }
}

function avcC(widthMbs, heightMbs, cropBottom) {
    const w = new BitWriter();
    w.put(100, 8); // High profile
    w.put(0, 8);
    w.put(40, 8);
    w.ue(0); // sps id
    w.ue(1); // 4:2:0
    w.ue(0);
    w.ue(0);
    w.put(0, 1);
    w.put(0, 1); // no scaling matrix
    w.ue(0); // log2 max frame num - 4
    w.ue(2); // picture order count type
    w.ue(1); // reference frames
    w.put(0, 1);
    w.ue(widthMbs - 1);
    w.ue(heightMbs - 1);
    w.put(1, 1); // frames only
    w.put(1, 1);
    w.put(cropBottom ? 1 : 0, 1);
    if (cropBottom) [0, 0, 0, cropBottom].forEach((v) => w.ue(v));
    w.put(0, 1); // no VUI
    const sps = [0x67, ...w.bytes()];
    return Uint8Array.from([1, 100, 0, 40, 0xff, 0xe1, 0, sps.length, ...sps, 1, 0, 2, 0x68, 0xee]);
}

test('the picture size comes from the sequence parameter set', () => {
    assert.deepEqual(pictureSize(avcC(500, 250, 0)), { width: 8000, height: 4000 });
    assert.deepEqual(pictureSize(avcC(120, 68, 4)), { width: 1920, height: 1080 });
});

test('one key frame becomes an MP4 whose sample is that frame', async () => {
    const frame = Uint8Array.from({ length: 300 }, (_, i) => i & 0xff);
    const bytes = new Uint8Array(await singleFrameMp4(avcC(64, 32, 0), frame, 1024, 512).arrayBuffer());
    const text = Buffer.from(bytes).toString('latin1');
    assert.equal(text.slice(4, 8), 'ftyp');
    const stco = text.indexOf('stco');
    const offset = Buffer.from(bytes).readUInt32BE(stco + 12);
    assert.deepEqual(bytes.subarray(offset, offset + frame.length), frame);
    const stsz = text.indexOf('stsz');
    assert.equal(Buffer.from(bytes).readUInt32BE(stsz + 16), frame.length);
    const tkhd = text.indexOf('tkhd');
    assert.equal(Buffer.from(bytes).readUInt32BE(tkhd + 80) >> 16, 1024);
});

// ---- a walk video read whole ----

// Serves `bytes` to the player's fetch in the given parts; each part after the first waits
// for `next()`. A `status` other than 200 answers without a body.
function serveVideo(bytes, cuts = [], status = 200) {
    const ends = [...cuts, bytes.length];
    const parts = ends.map((end, i) => bytes.slice(i ? ends[i - 1] : 0, end));
    const waiting = [];
    const gates = parts.map((_, i) => (i === 0 ? Promise.resolve() : new Promise((resolve) => waiting.push(resolve))));
    const served = { requests: 0, next: () => waiting.shift()() };
    let sent = 0;
    globalThis.fetch = async () => {
        served.requests++;
        if (status !== 200) return new Response('gone', { status });
        sent = 0;
        const body = new ReadableStream({
            async pull(controller) {
                if (sent === parts.length) return controller.close();
                await gates[sent].promise;
                controller.enqueue(parts[sent++]);
            },
        });
        return new Response(body, { headers: { 'Content-Length': String(bytes.length) } });
    };
    return served;
}

const text = (bytes) => Buffer.from(bytes).toString();
const SCENES = [Buffer.from('scene one'), Buffer.from('scene two!'), Buffer.from('three')];

test('a walk video read whole gives each scene as soon as its bytes are in', async (t) => {
    const original = globalThis.fetch;
    t.after(() => {
        globalThis.fetch = original;
    });
    const bytes = video(SCENES, avcC(64, 32, 0));
    const offsets = parseFlv(bytes).frames.map((f) => f.offset);
    const served = serveVideo(bytes, [offsets[1], offsets[2]]);
    const walk = new WalkVideo('Hall/Hall.flv', [], 3, { byRange: false, maxWidth: 8192 });
    await walk.open();
    const third = walk.frameData(2);
    const first = await Promise.race([walk.frameData(0), new Promise((resolve) => setTimeout(resolve, 2000, null))]);
    assert.equal(first && text(first), 'scene one', 'scene 1 should not wait for the rest of the file');
    served.next();
    assert.equal(text(await walk.frameData(1)), 'scene two!');
    served.next();
    assert.equal(text(await third), 'three');
    assert.equal(served.requests, 1);
});

test('a walk video read whole: cut short, damaged or missing, the scenes it lacks are refused', async (t) => {
    const original = globalThis.fetch;
    t.after(() => {
        globalThis.fetch = original;
    });
    const whole = video(SCENES, avcC(64, 32, 0));
    const damaged = whole.slice();
    damaged[parseFlv(whole).frames[1].offset] = 0x33; // the second scene's tag type
    const cases = [
        { name: 'cut short', bytes: video(SCENES.slice(0, 2), avcC(64, 32, 0)), good: [0, 1], bad: 2, message: /cut short: it holds 2 of its 3 scenes/ },
        { name: 'damaged', bytes: damaged, good: [0], bad: 1, message: /is damaged/ },
        { name: 'missing', bytes: whole, status: 404, good: [], bad: 0, message: /is missing from the tour folder/ },
    ];
    for (const c of cases) {
        const served = serveVideo(c.bytes, [], c.status);
        const walk = new WalkVideo('Hall/Hall.flv', [], 3, { byRange: false, maxWidth: 8192 });
        await walk.open();
        for (const n of c.good) assert.equal(text(await walk.frameData(n)), text(SCENES[n]), `${c.name}: scene ${n + 1}`);
        await assert.rejects(walk.frameData(c.bad), c.message, c.name);
        if (c.status) {
            // A read that failed is tried again when a scene is asked for again.
            await assert.rejects(walk.frameData(c.bad), c.message);
            assert.equal(served.requests, 2, `${c.name}: read again`);
        }
    }
});

test('a walk video whose scenes are not where the time stamps put them is refused, scene by scene', async (t) => {
    const original = globalThis.fetch;
    t.after(() => {
        globalThis.fetch = original;
    });
    const frames = parseFlv(video(SCENES, avcC(64, 32, 0))).frames;
    const stamps = [frames[0].end - frames[0].offset, frames[1].end, frames[2].end];
    const cases = [
        { name: 'as published', scenes: SCENES, good: [0, 1, 2], bad: [] },
        { name: 'a scene of another size', scenes: [SCENES[0], Buffer.from('scene'), SCENES[2]], good: [0], bad: [1, 2] },
        { name: 'scenes out of order', scenes: [SCENES[0], SCENES[2], SCENES[1]], good: [0], bad: [1, 2] },
        { name: 'another video', scenes: [Buffer.from('other scene one'), Buffer.from('two')], good: [], bad: [0, 1] },
    ];
    for (const c of cases) {
        serveVideo(video(c.scenes, avcC(64, 32, 0)));
        const walk = new WalkVideo('Hall/Hall.flv', stamps, 3, { byRange: false, maxWidth: 8192 });
        await walk.open();
        for (const n of c.good) assert.equal(text(await walk.frameData(n)), text(c.scenes[n]), `${c.name}: scene ${n + 1}`);
        for (const n of c.bad) {
            await assert.rejects(walk.frameData(n), new RegExp(`Hall/Hall.flv does not match the tour configuration: scene ${n + 1} `), `${c.name}: scene ${n + 1}`);
        }
    }
});
