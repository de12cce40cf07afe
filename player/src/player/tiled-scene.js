// A scene shown from its tiles: its preview at once, then per frame the level the view needs,
// only the tiles in view, the coarser pictures beneath until the finer ones have come.
import { widthForView } from './geometry.js';
import { SceneCache } from './scene-cache.js';
import { TileLoader, TileRequestDropped } from './tile-loader.js';
import { chooseTileLevel, previewName, tileBounds, tileLevels, tileName, viewSamples, visibleTiles } from './tile-layout.js';

// The tiles' textures of every scene, in one budget; the tiles a live scene drew or asked
// for last stay whatever the budget.
export class TileStore {
    // `textures`: { upload(bitmap, bounds, extent) -> tile, release(tile) } (the renderer).
    constructor(budgetBytes, textures, loader = new TileLoader()) {
        this.budget = budgetBytes;
        this.textures = textures;
        this.loader = loader;
        this.cache = new SceneCache(budgetBytes, { release: (tile) => textures.release(tile), sizeOf: (tile) => tile.bytes });
        this.scenes = new Set();
        // Tiles that could not be read: not asked for again (coarser pictures stand in).
        this.failed = new Set();
    }

    updateNeeded() {
        const keys = [];
        for (const scene of this.scenes) keys.push(...scene.keys);
        this.cache.setNeeded(keys);
    }

    // Every scene and texture is given up (the context lost them).
    clear() {
        for (const scene of [...this.scenes]) scene.dispose();
        this.cache.clear();
        this.failed.clear();
    }
}

export class TiledScene {
    // `tiles`: the scene's entry of the configuration; `extent`: its vertical extent in
    // degrees; `onTile()` is called when a tile has come (the view may be drawn again).
    constructor(store, tiles, extent, onTile) {
        this.store = store;
        this.folder = tiles.folder;
        this.tileSize = tiles.tileSize;
        this.levels = tileLevels(tiles);
        this.extent = extent;
        this.onTile = onTile;
        this.preview = null;
        this.keys = [];
        this.waiters = [];
        store.scenes.add(this);
    }

    async loadPreview() {
        const bitmap = await this.store.loader.load(previewName(this.folder), this);
        if (this.disposed) {
            bitmap.close();
            return;
        }
        this.preview = this.store.textures.upload(bitmap, { u0: 0, u1: 1, v0: 0, v1: 1 }, this.extent);
        bitmap.close();
    }

    // What to draw for a view through `rays` on `pixelsHigh` device pixels, `fov` degrees
    // high: { preview (drawn beneath when set), tiles: [{ tile, level }] coarse to fine,
    // level, visible, loaded }. Asks for the missing tiles of the level in view.
    plan(rays, pixelsHigh, fov) {
        const { cache, loader } = this.store;
        const view = viewSamples(rays, this.extent);
        const level = chooseTileLevel(this.levels, this.tileSize, widthForView(fov, pixelsHigh), view, this.store.budget);
        const names = (k) => visibleTiles(this.levels[k], this.tileSize, view).map(([row, column]) => ({ k, row, column, name: tileName(this.folder, k, row, column) }));
        const wanted = names(level).filter((t) => !this.store.failed.has(t.name));
        const tiles = [];
        for (const t of wanted) {
            // Asking counts as a use: tiles in view are the last to go.
            cache.get(t.name, () => this.loadTile(t)).catch(() => {});
            const tile = cache.peek(t.name);
            if (tile) tiles.push({ tile, level: t.k });
        }
        const loaded = tiles.length;
        const keys = wanted.map((t) => t.name);
        let preview = null;
        if (loaded < wanted.length) {
            // Beneath, coarse to fine: the coarser levels' tiles in view that have come, down
            // to one that holds them all; the preview under everything when none does.
            const beneath = [];
            let covered = false;
            for (let k = level - 1; k >= 0 && !covered; k--) {
                const layer = names(k);
                const held = layer.filter((t) => cache.peek(t.name));
                beneath.unshift(...held.map((t) => ({ tile: cache.peek(t.name), level: k })));
                keys.push(...held.map((t) => t.name));
                covered = held.length === layer.length;
            }
            if (!covered) preview = this.preview;
            tiles.unshift(...beneath);
        }
        loader.keepOnly(this, new Set(keys));
        this.keys = keys;
        this.store.updateNeeded();
        return { preview, tiles, level, visible: wanted.length, loaded };
    }

    // A tile that cannot be read or held is not asked for again.
    async loadTile({ k, row, column, name }) {
        try {
            const bitmap = await this.store.loader.load(name, this);
            try {
                if (this.disposed) throw new TileRequestDropped(name);
                return this.store.textures.upload(bitmap, tileBounds(this.levels[k], this.tileSize, row, column), this.extent);
            } finally {
                bitmap.close();
                // Told once the cache holds the tile.
                setTimeout(() => this.arrived(), 0);
            }
        } catch (error) {
            if (!(error instanceof TileRequestDropped)) {
                this.store.failed.add(name);
                console.warn(`tile not shown: ${error.message}`);
            }
            throw error;
        }
    }

    arrived() {
        if (this.disposed) return;
        this.onTile();
        for (const waiter of [...this.waiters]) {
            const plan = waiter.planFor();
            if (plan.loaded === plan.visible) this.endWait(waiter, true);
        }
    }

    // Resolves once the tiles a view needs are all there, or after `timeout` ms (true when
    // they came). `planFor()` gives the plan of the view the scene will open at.
    whenReady(planFor, timeout) {
        const plan = planFor();
        if (plan.loaded === plan.visible) return Promise.resolve(true);
        return new Promise((resolve) => {
            const waiter = { planFor, resolve };
            waiter.timer = setTimeout(() => this.endWait(waiter, false), timeout);
            this.waiters.push(waiter);
        });
    }

    endWait(waiter, ready) {
        clearTimeout(waiter.timer);
        this.waiters = this.waiters.filter((w) => w !== waiter);
        waiter.resolve(ready);
    }

    // The scene is no longer shown: its preview goes, its tiles stay in the budget.
    dispose() {
        this.disposed = true;
        for (const waiter of [...this.waiters]) this.endWait(waiter, false);
        this.store.scenes.delete(this);
        this.store.loader.keepOnly(this, new Set());
        this.store.updateNeeded();
        if (this.preview) this.store.textures.release(this.preview);
        this.preview = null;
    }
}
