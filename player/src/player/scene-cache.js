// Decoded scene pictures (and the textures of tiles) kept for quick return, bounded by bytes: the pictures the player
// names as needed (the scene coming, the next one of the walk) always stay until the player
// drops them; others stay, most recently used last, while the total fits the budget. A picture
// that leaves is released at once.

export class SceneCache {
    // `release(picture)` frees a picture that leaves the cache; `sizeOf(picture)` its bytes.
    constructor(budget, { release = (p) => p.close(), sizeOf = (p) => p.bytes } = {}) {
        this.budget = budget;
        this.release = release;
        this.sizeOf = sizeOf;
        this.entries = new Map();
        this.needed = new Set();
    }

    // The picture of `key`, made by `make()` when it is not cached.
    get(key, make) {
        let entry = this.entries.get(key);
        if (entry) {
            this.entries.delete(key);
        } else {
            entry = { promise: make(), bytes: 0, picture: null };
            entry.promise.then((picture) => {
                if (this.entries.get(key) !== entry) {
                    this.release(picture);
                    return;
                }
                entry.picture = picture;
                entry.bytes = this.sizeOf(picture);
                this.trim();
            }, () => {
                if (this.entries.get(key) === entry) this.entries.delete(key);
            });
        }
        this.entries.set(key, entry);
        return entry.promise;
    }

    // Releases the picture of `key` now (it was handed on and is not needed here).
    drop(key) {
        const entry = this.entries.get(key);
        if (!entry || !entry.picture) return;
        this.entries.delete(key);
        this.release(entry.picture);
    }

    has(key) {
        return this.entries.has(key);
    }

    // The picture of `key` if it has come, without counting as a use.
    peek(key) {
        const entry = this.entries.get(key);
        return entry ? entry.picture : null;
    }

    // The keys that must stay whatever the budget.
    setNeeded(keys) {
        this.needed = new Set(keys);
        this.trim();
    }

    get bytes() {
        let total = 0;
        for (const entry of this.entries.values()) total += entry.bytes;
        return total;
    }

    trim() {
        let total = this.bytes;
        for (const [key, entry] of this.entries) {
            if (total <= this.budget) break;
            if (this.needed.has(key) || !entry.picture) continue;
            this.entries.delete(key);
            total -= entry.bytes;
            this.release(entry.picture);
        }
    }

    clear() {
        for (const entry of this.entries.values()) if (entry.picture) this.release(entry.picture);
        this.entries.clear();
    }
}

const MB = 1024 * 1024;

// Memory for decoded scenes, the widest picture and the textures of tiles: less on phones
// and small devices.
export function memoryBudget({ deviceMemory, screenWidth, screenHeight }) {
    const small = Math.min(screenWidth || Infinity, screenHeight || Infinity) < 600;
    const phone = small || (deviceMemory !== undefined && deviceMemory <= 4);
    return phone
        ? { cacheBytes: 48 * MB, maxWidth: 4096, tileBytes: 40 * MB }
        : { cacheBytes: 160 * MB, maxWidth: 8192, tileBytes: 128 * MB };
}
