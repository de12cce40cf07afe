// The skin: the player's look and layout, read from the skin's movie file (JSON of our own).

export const SKIN_FORMAT = 'vistacraft-skin';

// Used when the tour's skin file is missing or unreadable.
export const FALLBACK_SKIN = {
    format: SKIN_FORMAT,
    version: 1,
    name: 'Plain',
    layout: { title: 'frame', controls: 'frame', progress: true, sceneStrip: false, map: 'top-left', mapButton: 'bar', viewerMargin: 8 },
    theme: {
        font: "14px system-ui, 'Segoe UI', Helvetica, Arial, sans-serif",
        titleFont: "600 15px system-ui, 'Segoe UI', Helvetica, Arial, sans-serif",
        labelFont: "500 12px system-ui, 'Segoe UI', Helvetica, Arial, sans-serif",
        titleSpacing: '0',
        frameBackground: '#20242a',
        frameBorder: '0',
        text: '#e8eaed',
        titleColor: '#ffffff',
        muted: '#9aa0a6',
        accent: '#4f8cff',
        accentText: '#ffffff',
        viewerBackground: '#000000',
        viewerRadius: '0',
        viewerShadow: 'none',
        buttonSize: '34px',
        buttonGap: '6px',
        buttonRadius: '50%',
        buttonBorder: '0',
        buttonBackground: 'transparent',
        buttonColor: '#e8eaed',
        buttonHover: 'rgba(255,255,255,.12)',
        buttonHoverColor: '#ffffff',
        barRadius: '0',
        separator: 'rgba(255,255,255,.18)',
        glass: 'rgba(20,22,26,.72)',
        shadow: '0 4px 18px rgba(0,0,0,.35)',
        radius: '8px',
        panelBackground: 'rgba(20,22,26,.82)',
        panelSolid: '#2a2e35',
        panelBorder: '1px solid rgba(255,255,255,.12)',
        panelText: '#cfd3d8',
        loadingBackground: '#15181c',
        markerColor: '#4f8cff',
        progressTrack: 'rgba(255,255,255,.16)',
        progressFill: '#4f8cff',
        chipBackground: 'transparent',
        chipBorder: '1px solid rgba(255,255,255,.2)',
        chipActive: '#4f8cff',
        chipActiveText: '#ffffff',
        sceneBackground: [0, 0, 0],
        fullScreenBar: {},
    },
};

export function readSkin(text) {
    if (!text) return FALLBACK_SKIN;
    try {
        const skin = JSON.parse(text);
        if (skin.format !== SKIN_FORMAT) return FALLBACK_SKIN;
        return {
            ...FALLBACK_SKIN,
            ...skin,
            layout: { ...FALLBACK_SKIN.layout, ...skin.layout },
            theme: { ...FALLBACK_SKIN.theme, ...skin.theme },
        };
    } catch {
        return FALLBACK_SKIN;
    }
}

// CSS custom properties of the theme, named --vct-<kebab-case>.
export function applyTheme(element, theme) {
    for (const [key, value] of Object.entries(theme)) {
        if (typeof value !== 'string') continue;
        element.style.setProperty(`--vct-${key.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`)}`, value);
    }
}

// Places the viewer, the title and the control bar in a main window of the given size.
// `scale` < 1 when the page block was fitted into a smaller window; with `fill` the block is
// the whole window: the title and bar keep the room the skin gives them, the viewer the rest.
export function computeLayout(skin, width, height, { fullScreen = false, scale = 1, fill = false } = {}) {
    const margin = Math.round(skin.layout.viewerMargin * scale);
    let viewerSize = {};
    if (fill && skin.sceneViewer && skin.mainWindow) {
        viewerSize = { width: width - (skin.mainWindow.width - skin.sceneViewer.width), height: height - (skin.mainWindow.height - skin.sceneViewer.height) };
    } else if (skin.sceneViewer && !fill) {
        viewerSize = { width: Math.round(skin.sceneViewer.width * scale), height: Math.round(skin.sceneViewer.height * scale) };
    }
    if (fullScreen) {
        return {
            viewer: { x: 0, y: 0, width, height },
            title: { overlay: true },
            controls: { overlay: true },
        };
    }
    let vw = Math.min(width, viewerSize.width || width - 2 * margin);
    let vh = Math.min(height, viewerSize.height || height - 2 * margin);
    vw = Math.max(120, vw);
    vh = Math.max(90, vh);
    const x = Math.round((width - vw) / 2);
    const spare = height - vh;
    const wantTitle = skin.layout.title === 'frame';
    const wantBar = skin.layout.controls === 'frame';
    const titleSpace = wantTitle && spare >= 28 ? Math.min(spare - (wantBar && spare >= 72 ? 44 : 0), skin.layout.titleHeight || 44) : 0;
    const barSpace = wantBar && spare - titleSpace >= 40 ? spare - titleSpace : 0;
    const y = titleSpace ? titleSpace : Math.round((spare - barSpace) / 2);
    return {
        viewer: { x, y, width: vw, height: vh },
        title: titleSpace ? { overlay: false, x: 0, y: 0, width, height: titleSpace } : { overlay: true },
        controls: barSpace ? { overlay: false, x: 0, y: y + vh, width, height: barSpace } : { overlay: true },
    };
}
