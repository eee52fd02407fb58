// Keeps the default actions of the demo's keys (scrolling with the arrows,
// above all) from the page while the demo has the keyboard.

// The keys of the key table, by keyCode (the code emscripten's GLFW reads).
const demoKeyCodes = new Set([
    27, 37, 38, 39, 40,            // Escape, arrows
    49, 50, 51, 52,                // 1 to 4
    65, 67, 68, 69, 70, 72, 77, 80, 82, 83, 86, 87, 88,  // A C D E F H M P R S V W X
]);

function isTextEntry(target) {
    return target instanceof HTMLElement &&
        (target.isContentEditable || target.tagName === 'INPUT' ||
         target.tagName === 'TEXTAREA' || target.tagName === 'SELECT');
}

// Listens after emscripten's own window listener (which runs in the
// capture phase) so the demo still sees every key.
export function keepDemoKeysFromPage() {
    window.addEventListener('keydown', (event) => {
        if (demoKeyCodes.has(event.keyCode) && !isTextEntry(event.target) &&
            !event.ctrlKey && !event.altKey && !event.metaKey) {
            event.preventDefault();
        }
    });
}
