// The records of the demo's latest build (start-up, and every rebuild after
// it), as the demo exports them in JSON: what each loader, compile, link and
// layout step reported, with the file lines it points at, and which
// programs draw. The page reads them after each build; marks, the problems
// list and the console's build lines all come from them, never from the
// console's wording.
import {callDemo, callDemoText} from './demo.mjs';

let latest = null;
const listeners = [];

// `listener(build)` after every build read from now on.
export function onBuild(listener) {
    listeners.push(listener);
}

// The latest build read, or null before the first.
export function latestBuild() {
    return latest;
}

// Reads the demo's latest build (once per build) and tells the listeners.
export function readBuild() {
    if (latest !== null && latest.build === callDemo('glintara_build_count')) {
        return latest;
    }
    latest = JSON.parse(callDemoText('glintara_build_records'));
    for (const listener of listeners) {
        listener(latest);
    }
    return latest;
}
