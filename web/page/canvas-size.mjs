// The size of the canvas's drawing buffer, the one place it is computed:
// the canvas's CSS box times the screen's pixel density, in whole pixels.
// The demo asks for it at start-up; the page sends it on every change of
// the box or of the density, to the demo's resize handler.

export function canvasPixelSize(canvas) {
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    return {width: Math.max(1, Math.round(box.width * ratio)),
            height: Math.max(1, Math.round(box.height * ratio))};
}

// Calls `sendSize(canvasPixelSize(canvas))` whenever `box` (the element the
// canvas fills) changes size or the screen's density changes.
export function followCanvasBox(canvas, box, sendSize) {
    const send = () => sendSize(canvasPixelSize(canvas));
    new ResizeObserver(send).observe(box);
    // A change of density alone (moving the window to another screen,
    // zooming) does not resize the box.
    const watchDensity = () => {
        matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
            .addEventListener('change', () => { send(); watchDensity(); }, {once: true});
    };
    watchDensity();
}
