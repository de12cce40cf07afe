// The control icons, drawn on a 24 x 24 grid in the current text colour.
const svg = (body) =>
    `<svg viewBox="0 0 24 24" width="24" height="24" aria-hidden="true" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">${body}</svg>`;

export const ICONS = {
    play: svg('<path d="M8 5.5v13l10.5-6.5z" fill="currentColor"/>'),
    pause: svg('<rect x="6.5" y="5.5" width="3.6" height="13" rx="1" fill="currentColor"/><rect x="13.9" y="5.5" width="3.6" height="13" rx="1" fill="currentColor"/>'),
    previous: svg('<path d="M6 5.5v13"/><path d="M18 6l-8.5 6 8.5 6z" fill="currentColor"/>'),
    next: svg('<path d="M18 5.5v13"/><path d="M6 6l8.5 6L6 18z" fill="currentColor"/>'),
    zoomIn: svg('<circle cx="10.5" cy="10.5" r="6"/><path d="M15 15l5 5M10.5 7.8v5.4M7.8 10.5h5.4"/>'),
    zoomOut: svg('<circle cx="10.5" cy="10.5" r="6"/><path d="M15 15l5 5M7.8 10.5h5.4"/>'),
    map: svg('<path d="M3.5 6.5l5.5-2.5 6 2.5 5.5-2.5v13.5l-5.5 2.5-6-2.5-5.5 2.5z"/><path d="M9 4v13.5M15 6.5V20"/>'),
    soundOn: svg('<path d="M4 9.5h3.5L12 5.5v13l-4.5-4H4z" fill="currentColor"/><path d="M15.5 9a4.5 4.5 0 010 6M18 6.5a8 8 0 010 11"/>'),
    soundOff: svg('<path d="M4 9.5h3.5L12 5.5v13l-4.5-4H4z" fill="currentColor"/><path d="M16 9.5l5 5M21 9.5l-5 5"/>'),
    fullScreen: svg('<path d="M4 9V4h5M15 4h5v5M20 15v5h-5M9 20H4v-5"/>'),
    exitFullScreen: svg('<path d="M9 4v5H4M20 9h-5V4M15 20v-5h5M4 15h5v5"/>'),
    guided: svg('<path d="M5 20V4"/><path d="M5 4.5h11l-2.5 3.5L16 11.5H5" fill="currentColor" fill-opacity=".35"/><circle cx="17.5" cy="18" r="2.2"/><path d="M5 18h10"/>'),
    motion: svg('<rect x="8" y="3.5" width="8" height="17" rx="1.8"/><path d="M11 17.5h2M4 8.5a9 9 0 000 7M20 8.5a9 9 0 010 7"/>'),
    vr: svg('<path d="M3 8.5a1.5 1.5 0 011.5-1.5h15A1.5 1.5 0 0121 8.5v7a1.5 1.5 0 01-1.5 1.5h-4l-2-2.5h-3l-2 2.5h-4A1.5 1.5 0 013 15.5z"/><circle cx="8" cy="12" r="1.6"/><circle cx="16" cy="12" r="1.6"/>'),
    close: svg('<path d="M6 6l12 12M18 6L6 18"/>'),
    hotspot: `<svg viewBox="0 0 40 40" aria-hidden="true"><circle cx="20" cy="20" r="17" fill="rgba(0,0,0,.35)" stroke="#fff" stroke-width="3"/><circle cx="20" cy="20" r="7" fill="#fff"/></svg>`,
};
