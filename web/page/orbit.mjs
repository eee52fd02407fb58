// Orbit and zoom on the canvas by mouse and touch, as three.js examples do:
// a drag (one finger on a touch screen) turns the view, the wheel or a
// two-finger pinch zooms, a double-click or double-tap goes back to the
// start view. Movements go to the demo in CSS pixels, where it turns them
// into arrow-key steps (one per 4 px, the remainder carried); nothing moves
// for a pointer off the canvas, and the page does not scroll under a drag
// or a wheel turn on it.
import {callDemo, isStopped, whenRunning} from './demo.mjs';

// Two taps closer than this in time and place are a double-tap; a touch
// that moves further than a tap's slack is a drag, not a tap.
const doubleTapMs = 350;
const tapSlackPx = 10;

// One wheel notch in pixels (a mouse wheel gives 100 per notch here); lines
// and pages count one notch each line and page.
const pixelsPerNotch = 100;

function wheelSteps(event) {
    if (event.deltaMode === WheelEvent.DOM_DELTA_LINE) return -event.deltaY / 3;
    if (event.deltaMode === WheelEvent.DOM_DELTA_PAGE) return -event.deltaY;
    return -event.deltaY / pixelsPerNotch;
}

function isOver(canvas, x, y) {
    const box = canvas.getBoundingClientRect();
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

function distance(a, b) {
    return Math.hypot(a.x - b.x, a.y - b.y);
}

// Starts listening on `canvas`; the demo is called only once it runs and
// until Escape stops it. A press for which `leaves(event)` is true belongs
// to another part of the page (the split view's divider, a probe) and
// neither turns nor resets the view.
export function attachOrbit(canvas, {leaves = () => false} = {}) {
    let ready = false;
    whenRunning.then(() => { ready = true; });
    const live = () => ready && !isStopped();

    // The pointers down on the canvas: id -> {x, y, inside, startX, startY, startTime}.
    const pointers = new Map();
    let pinchDistance = 0;
    let zoomPerStep = null;
    let lastTap = null;

    const drag = (dx, dy) => {
        if (live() && (dx !== 0 || dy !== 0)) callDemo('glintara_pointer_drag', dx, dy);
    };
    const zoom = (steps) => {
        if (live() && Number.isFinite(steps) && steps !== 0) callDemo('glintara_zoom_by', steps);
    };
    const reset = () => {
        if (live()) callDemo('glintara_view_reset');
    };
    const stepsOfRatio = (ratio) => {
        if (zoomPerStep === null && live()) {
            zoomPerStep = callDemo('glintara_zoom_per_step');
        }
        return zoomPerStep ? Math.log(ratio) / Math.log(zoomPerStep) : 0;
    };

    // The canvas handles touches itself: no scrolling or browser zoom.
    canvas.style.touchAction = 'none';

    canvas.addEventListener('pointerdown', (event) => {
        if ((event.pointerType === 'mouse' && event.button !== 0) || leaves(event)) return;
        canvas.setPointerCapture(event.pointerId);
        // The picture takes the keys on a click, as before.
        canvas.focus({preventScroll: true});
        event.preventDefault();
        pointers.set(event.pointerId, {x: event.clientX, y: event.clientY, inside: true,
                                       startX: event.clientX, startY: event.clientY,
                                       startTime: event.timeStamp, moved: false});
        if (pointers.size === 2) {
            const [a, b] = [...pointers.values()];
            pinchDistance = distance(a, b);
        }
    });

    canvas.addEventListener('pointermove', (event) => {
        const pointer = pointers.get(event.pointerId);
        if (!pointer) return;
        const inside = isOver(canvas, event.clientX, event.clientY);
        const dx = event.clientX - pointer.x;
        const dy = event.clientY - pointer.y;
        const wasInside = pointer.inside;
        Object.assign(pointer, {x: event.clientX, y: event.clientY, inside});
        if (Math.hypot(event.clientX - pointer.startX, event.clientY - pointer.startY) > tapSlackPx) {
            pointer.moved = true;
        }
        if (pointers.size === 1) {
            // Off the canvas nothing moves, and the way back in does not
            // count the way out.
            if (inside && wasInside) drag(dx, dy);
        } else if (pointers.size === 2) {
            const [a, b] = [...pointers.values()];
            const now = distance(a, b);
            if (a.inside && b.inside && pinchDistance > 0 && now > 0) {
                zoom(stepsOfRatio(now / pinchDistance));
            }
            pinchDistance = now;
        }
    });

    const end = (event) => {
        const pointer = pointers.get(event.pointerId);
        if (!pointer) return;
        pointers.delete(event.pointerId);
        // After a pinch, the finger left must not drag from where the
        // pinch began.
        pinchDistance = 0;
        if (event.type !== 'pointerup' || event.pointerType !== 'touch') return;
        const tap = !pointer.moved && event.timeStamp - pointer.startTime < doubleTapMs;
        if (!tap || pointers.size > 0) {
            lastTap = null;
            return;
        }
        if (lastTap && event.timeStamp - lastTap.time < doubleTapMs &&
            Math.hypot(event.clientX - lastTap.x, event.clientY - lastTap.y) < 2 * tapSlackPx) {
            lastTap = null;
            reset();
        } else {
            lastTap = {time: event.timeStamp, x: event.clientX, y: event.clientY};
        }
    };
    canvas.addEventListener('pointerup', end);
    canvas.addEventListener('pointercancel', end);

    canvas.addEventListener('dblclick', (event) => {
        event.preventDefault();
        if (!leaves(event)) reset();
    });

    canvas.addEventListener('wheel', (event) => {
        event.preventDefault();
        zoom(wheelSteps(event));
    }, {passive: false});
}
