// A line of text over the canvas (page markup, never drawn into the
// picture) that says what the picture shows when it is not simply the text
// in the editor: the last working programs, none, or a stopped demo.
import {hasErrors, onBuild, problemCount} from './build-records.mjs';
import {callDemoText, isRunning, onDemoStopped} from './demo.mjs';

// How long the text of what a key changed stays over the picture.
const keyTextMilliseconds = 2000;

function problems(count) {
    return `${count} problem${count === 1 ? '' : 's'}`;
}

// The overlay's text for `build` ('' says nothing, and hides it).
export function overlayText(build) {
    const working = build.programs.gouraud || build.programs.phong;
    if (!working) {
        return `no working program: ${problems(problemCount(build))}`;
    }
    if (!build.programs.gouraud || !build.programs.phong) {
        const drawn = build.programs.gouraud ? 'Gouraud' : 'Phong';
        return `only the ${drawn} program works and is drawn: ${problems(problemCount(build))}`;
    }
    if (hasErrors(build)) {
        return `showing the last working programs: ${problems(problemCount(build))}`;
    }
    return '';
}

export function attachOverlay(element) {
    let stopped = false;
    let buildText = '';
    let keyTimer = null;
    onBuild((build) => {
        buildText = overlayText(build);
        if (!stopped && keyTimer === null) {
            element.textContent = buildText;
        }
    });
    // After emscripten's capture-phase listener, so the key has acted and
    // the demo's text (defined beside its parameter table) says the result.
    window.addEventListener('keydown', (event) => {
        // Keys typed into the editor or a field are not the demo's.
        const target = event.target;
        const typing = target instanceof HTMLElement &&
            (target.isContentEditable || ['INPUT', 'TEXTAREA', 'SELECT'].includes(target.tagName));
        if (stopped || !isRunning() || typing || event.ctrlKey || event.altKey || event.metaKey) {
            return;
        }
        const text = callDemoText('glintara_key_text', event.keyCode, event.shiftKey ? 1 : 0);
        if (text === '') {
            return;
        }
        element.textContent = text;
        clearTimeout(keyTimer);
        keyTimer = setTimeout(() => {
            keyTimer = null;
            if (!stopped) {
                element.textContent = buildText;
            }
        }, keyTextMilliseconds);
    });
    onDemoStopped(() => {
        stopped = true;
        element.textContent = 'stopped (Escape): reload the page to start again';
    });
}
