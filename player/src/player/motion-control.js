// Looking around by moving a phone or tablet: the view follows the device's orientation,
// inside the scene's limits. A drag while it is on shifts the view against the device.
import { clamp, orientationToView, wrapPan } from './geometry.js';

// Without a first reading within this time the device has no usable sensor.
const FIRST_READING_MS = 1500;

export class MotionControl {
    // Offered on touch devices whose browser knows device orientation.
    static available() {
        return typeof window.DeviceOrientationEvent === 'function'
            && (navigator.maxTouchPoints > 0 || (typeof matchMedia === 'function' && matchMedia('(any-pointer: coarse)').matches));
    }

    // `player`: { view, setView(view), updateControls(), notify(error) }.
    constructor(player) {
        this.player = player;
        this.on = false;
        this.offset = null;
        this.listener = (event) => this.follow(event);
    }

    // Must run in the tap on the control: some browsers ask for the permission only there.
    async toggle() {
        if (this.on) {
            this.stop();
            return;
        }
        const ask = window.DeviceOrientationEvent && window.DeviceOrientationEvent.requestPermission;
        if (typeof ask === 'function') {
            let answer;
            try {
                answer = await ask.call(window.DeviceOrientationEvent);
            } catch {
                answer = 'denied';
            }
            if (answer !== 'granted') {
                this.player.notify(new Error('Motion viewing needs the permission to use the motion sensors, and it was refused. Allow motion and orientation access for this site in the browser\'s settings, then try again.'));
                return;
            }
        }
        this.on = true;
        this.offset = null;
        this.readings = 0;
        window.addEventListener('deviceorientation', this.listener);
        clearTimeout(this.watch);
        this.watch = setTimeout(() => {
            if (!this.on || this.readings > 0) return;
            this.stop();
            this.player.notify(new Error('This device or browser reports no motion: motion viewing is not available here.'));
        }, FIRST_READING_MS);
        this.player.updateControls();
    }

    stop() {
        this.on = false;
        clearTimeout(this.watch);
        window.removeEventListener('deviceorientation', this.listener);
        this.player.updateControls();
    }

    follow(event) {
        if (event.beta === null || event.beta === undefined) return;
        this.readings++;
        const device = orientationToView(event.alpha, event.beta, event.gamma);
        const view = this.player.view;
        // The first reading keeps the direction on show; the tilt follows the device.
        if (!this.offset) this.offset = { pan: wrapPan(view.pan - device.pan), tilt: 0 };
        this.device = device;
        this.player.setView({ pan: device.pan + this.offset.pan, tilt: device.tilt + this.offset.tilt, fov: view.fov });
    }

    // The viewer dragged the view by this much while the sensor leads it.
    shift(panDelta, tiltDelta) {
        if (!this.on || !this.offset) return;
        this.offset.pan = wrapPan(this.offset.pan + panDelta);
        this.offset.tilt = clamp(this.offset.tilt + tiltDelta, -90, 90);
    }
}
