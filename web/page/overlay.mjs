// A line of text over the canvas (page markup, never drawn into the
// picture) that says what the picture shows when it is not simply the text
// in the editor: the last working programs, none, or a stopped demo.
import {hasErrors, onBuild, problemCount} from './build-records.mjs';
import {onDemoStopped} from './demo.mjs';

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
    onBuild((build) => {
        if (!stopped) {
            element.textContent = overlayText(build);
        }
    });
    onDemoStopped(() => {
        stopped = true;
        element.textContent = 'stopped (Escape): reload the page to start again';
    });
}
