// The viewer's pointer input (drag to turn, pinch and wheel to zoom) and the keys of the player.
import { clamp } from './geometry.js';

// Keys and what they do; the player maps the names onto its actions.
export const KEY_COMMANDS = {
    ArrowLeft: 'left',
    ArrowRight: 'right',
    ArrowUp: 'up',
    ArrowDown: 'down',
    '+': 'zoomIn',
    '=': 'zoomIn',
    '-': 'zoomOut',
    _: 'zoomOut',
    PageUp: 'previous',
    PageDown: 'next',
    ' ': 'walk',
};

// `target`: { view(), setView(view), zoom(factor), viewerHeight(), focus() }.
export function bindPointerInput(viewer, target) {
    const pointers = new Map();
    let pinch = null;
    viewer.addEventListener('pointerdown', (event) => {
        if (event.button !== 0 && event.pointerType === 'mouse') return;
        target.focus();
        viewer.setPointerCapture(event.pointerId);
        pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
        viewer.classList.add('vct-dragging');
        if (pointers.size === 2) {
            const [a, b] = [...pointers.values()];
            pinch = { distance: Math.hypot(a.x - b.x, a.y - b.y), fov: target.view().fov };
        }
    });
    viewer.addEventListener('pointermove', (event) => {
        const last = pointers.get(event.pointerId);
        if (!last) return;
        const now = { x: event.clientX, y: event.clientY };
        pointers.set(event.pointerId, now);
        const view = target.view();
        if (pointers.size >= 2 && pinch) {
            const [a, b] = [...pointers.values()];
            const distance = Math.hypot(a.x - b.x, a.y - b.y);
            if (distance > 0) target.setView({ ...view, fov: pinch.fov * pinch.distance / distance });
            return;
        }
        const degreesPerPixel = view.fov / target.viewerHeight();
        target.setView({ pan: view.pan - (now.x - last.x) * degreesPerPixel, tilt: view.tilt + (now.y - last.y) * degreesPerPixel, fov: view.fov });
    });
    const release = (event) => {
        pointers.delete(event.pointerId);
        if (pointers.size < 2) pinch = null;
        if (pointers.size === 0) viewer.classList.remove('vct-dragging');
    };
    viewer.addEventListener('pointerup', release);
    viewer.addEventListener('pointercancel', release);
    viewer.addEventListener('wheel', (event) => {
        event.preventDefault();
        target.zoom(Math.pow(1.1, clamp(event.deltaY, -300, 300) / 100));
    }, { passive: false });
}

// Keys reach the player while it or something in it has the focus, and while the page itself
// does (nothing else focused), so the arrows work once the page is clicked.
export function bindKeys(root, onCommand) {
    const handle = (event) => {
        const command = KEY_COMMANDS[event.key];
        if (!command || event.altKey || event.ctrlKey || event.metaKey) return;
        const target = event.target;
        if (target.closest && target.closest('input, textarea, select, [role="dialog"]')) return;
        // Space and Enter on a button press the button.
        if (command === 'walk' && target.closest && target.closest('button, [role="button"]')) return;
        if (onCommand(command)) event.preventDefault();
    };
    root.addEventListener('keydown', handle);
    document.addEventListener('keydown', (event) => {
        if (event.target === document.body || event.target === document.documentElement) handle(event);
    });
}
