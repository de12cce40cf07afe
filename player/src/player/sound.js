// The walk line's background sound, looping; browsers may hold it back until the viewer
// first touches the player.
export class BackgroundSound {
    constructor(root) {
        this.audio = null;
        this.source = null;
        this.enabled = true;
        const retry = () => this.resume();
        root.addEventListener('pointerdown', retry);
        root.addEventListener('keydown', retry);
    }

    setSource(url) {
        if (url === this.source) return;
        this.source = url;
        if (this.audio) {
            this.audio.pause();
            this.audio = null;
        }
        if (!url) return;
        this.audio = new Audio(url);
        this.audio.loop = true;
        this.resume();
    }

    setEnabled(enabled) {
        this.enabled = enabled;
        if (!this.audio) return;
        if (enabled) this.resume();
        else this.audio.pause();
    }

    resume() {
        if (this.audio && this.enabled && this.audio.paused) this.audio.play().catch(() => {});
    }
}
