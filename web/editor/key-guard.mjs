// Keeps the keys typed in the shader editor away from the demo.
//
// emscripten's GLFW listens for keydown, keypress and keyup on the window in
// the capture phase, the first stop of every key event. Stopping an event
// there would also keep it from the editor (a stopped event reaches no
// later listener, the editor's included), so instead the window's key
// listeners that are added from now on (GLFW's, added when the demo starts)
// are handed only the events whose target lies outside the editor. Events
// aimed at the editor go on to it untouched. No modifier can stay pressed
// for the demo: a key it saw go down is released by GLFW's own blur
// handler when the focus leaves the canvas for the editor.

const keyEventTypes = new Set(['keydown', 'keypress', 'keyup']);

// `isEditorTarget(eventTarget)` tells whether an event is aimed at the
// editor. Call before the demo starts.
export function installKeyGuard(win, isEditorTarget) {
    const add = win.addEventListener;
    const remove = win.removeEventListener;
    const guarded = new WeakMap();

    function guardedListener(listener) {
        let guard = guarded.get(listener);
        if (guard === undefined) {
            guard = function (event) {
                if (isEditorTarget(event.target)) {
                    return undefined;
                }
                return typeof listener === 'function' ? listener.call(this, event)
                                                      : listener.handleEvent(event);
            };
            guarded.set(listener, guard);
        }
        return guard;
    }

    function needsGuard(target, type, listener) {
        return target === win && keyEventTypes.has(type) && listener !== null &&
            (typeof listener === 'function' || typeof listener === 'object');
    }

    win.addEventListener = function (type, listener, options) {
        return add.call(this, type, needsGuard(this, type, listener) ? guardedListener(listener)
                                                                     : listener, options);
    };
    win.removeEventListener = function (type, listener, options) {
        return remove.call(this, type, needsGuard(this, type, listener) ? guardedListener(listener)
                                                                        : listener, options);
    };
}
