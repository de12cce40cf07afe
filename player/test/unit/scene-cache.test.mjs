import assert from 'node:assert/strict';
import { test } from 'node:test';
import { SceneCache, memoryBudget } from '../../src/player/scene-cache.js';

const MB = 1024 * 1024;

function picture(name, mb) {
    return { name, bytes: mb * MB, closed: false };
}

function cache(budgetMb) {
    const released = [];
    const c = new SceneCache(budgetMb * MB, {
        sizeOf: (p) => p.bytes,
        release: (p) => {
            p.closed = true;
            released.push(p.name);
        },
    });
    return { c, released };
}

const settle = () => new Promise((resolve) => setImmediate(resolve));

test('pictures beyond the byte budget are released, least recently used first', async () => {
    const { c, released } = cache(250);
    for (const name of ['a', 'b', 'c']) await c.get(name, async () => picture(name, 100));
    await settle();
    assert.deepEqual(released, ['a']);
    assert.equal(c.bytes, 200 * MB);
    await c.get('b', () => assert.fail('b is cached'));
    await c.get('d', async () => picture('d', 100));
    await settle();
    assert.deepEqual(released, ['a', 'c'], 'b was used after c');
});

test('needed pictures stay whatever the budget; the rest go', async () => {
    const { c, released } = cache(50);
    c.setNeeded(['shown', 'next']);
    const shown = await c.get('shown', async () => picture('shown', 120));
    const next = await c.get('next', async () => picture('next', 120));
    await c.get('old', async () => picture('old', 10));
    await settle();
    assert.deepEqual(released, ['old']);
    assert.ok(!shown.closed && !next.closed);
    c.setNeeded(['next']);
    assert.deepEqual(released, ['old', 'shown']);
    c.clear();
    assert.ok(next.closed);
});

test('a failed picture is not kept; a picture that arrives after its entry left is released', async () => {
    const { c, released } = cache(100);
    await assert.rejects(c.get('bad', async () => {
        throw new Error('damaged');
    }));
    await settle();
    assert.equal(c.has('bad'), false);
    let finish;
    const late = c.get('late', () => new Promise((resolve) => {
        finish = resolve;
    }));
    c.clear();
    finish(picture('late', 1));
    await late;
    await settle();
    assert.deepEqual(released, ['late']);
});

test('phones and small devices get a smaller budget', () => {
    const desktop = memoryBudget({ deviceMemory: 8, screenWidth: 1920, screenHeight: 1080 });
    const phone = memoryBudget({ deviceMemory: 8, screenWidth: 390, screenHeight: 844 });
    const small = memoryBudget({ deviceMemory: 2, screenWidth: 1280, screenHeight: 800 });
    assert.ok(phone.cacheBytes < desktop.cacheBytes && phone.maxWidth < desktop.maxWidth);
    assert.deepEqual(small, phone);
    assert.deepEqual(memoryBudget({}), desktop, 'nothing known: the desktop budget');
});

test('a dropped picture is released at once, needed or not', async () => {
    const { c, released } = cache(500);
    c.setNeeded(['shown']);
    await c.get('shown', async () => picture('shown', 100));
    c.drop('shown');
    c.drop('never there');
    assert.deepEqual(released, ['shown']);
    assert.equal(c.has('shown'), false);
});
