// The size of the canvas's drawing buffer, the one place it is computed:
// the canvas's CSS box times the screen's pixel density, in whole pixels,
// scaled down (proportions kept) so that neither side passes
// maxDrawingBufferSide: a phone's density of 3 would otherwise ask for
// buffers that cost more than they show. The demo asks for it at start-up;
// the page sends it on every change of the box or of the density, to the
// demo's resize handler. The box itself depends on the window's size alone
// (the page's style sheet), so the same window always gives the same size.

export const maxDrawingBufferSide = 2048;

export function canvasPixelSize(canvas) {
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const width = box.width * ratio;
    const height = box.height * ratio;
    const scale = Math.min(1, maxDrawingBufferSide / width, maxDrawingBufferSide / height);
    const side = (length) =>
        Math.min(maxDrawingBufferSide, Math.max(1, Math.round(length * scale)));
    return {width: side(width), height: side(height)};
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
