// The player script the boot script loads (vctPlayer.swf). The web build reads every scene
// of a walk video alone by byte range; the local build reads each video whole.
import { Player } from './player.js';

window.VistacraftPlayer = {
    variant: VCT_PLAYER_VARIANT,
    start(host, settings) {
        const player = new Player(host, { ...settings, byRange: VCT_PLAYER_VARIANT === 'web' });
        host.vctPlayer = player;
        player.run();
        return player;
    },
};
