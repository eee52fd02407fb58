// The one line over the picture that names the mouse controls and the Lit
// preset, shown until the reader first drags, wheels or presses a key:
// from then on the reader knows the picture answers, and the line would
// only hide it.

export function attachControlsHint(hint, canvas) {
    const events = [[canvas, 'pointerdown'], [canvas, 'wheel'], [window, 'keydown']];
    const dismiss = () => {
        hint.hidden = true;
        for (const [target, type] of events) {
            target.removeEventListener(type, dismiss, true);
        }
    };
    for (const [target, type] of events) {
        target.addEventListener(type, dismiss, {capture: true, passive: true});
    }
}
