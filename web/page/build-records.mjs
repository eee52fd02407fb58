// The records of the demo's latest build (start-up, and every rebuild after
// it), as the demo exports them in JSON: what each loader, compile, link and
// layout step reported, with the file lines it points at, and which
// programs draw. The page reads them after each build; marks, the problems
// list and the console's build lines all come from them, never from the
// console's wording.
import {callDemo, callDemoText} from './demo.mjs';

let latest = null;
const listeners = [];
const startListeners = [];

// `listener(build)` after every build read from now on.
export function onBuild(listener) {
    listeners.push(listener);
}

// `listener()` right before each build that runBuild starts.
export function onBuildStart(listener) {
    startListeners.push(listener);
}

// Runs `build()` (a call that makes the demo build, such as a rebuild from
// the editor's text), then reads its records.
export function runBuild(build) {
    for (const listener of startListeners) {
        listener();
    }
    build();
    return readBuild();
}

// The problems of a build, one per place as the editor lists them: its
// records but those that only head a driver's log or follow from another
// (summary), one message at the same lines counted once whichever programs
// report it, and those left out of the records.
export function problemCount(build) {
    const places = new Set();
    for (const record of build.records) {
        if (record.summary) {
            continue;
        }
        places.add(record.marks.length > 0
            ? `${record.marks.join(',')}\n${record.stage}\n${record.severity}\n${record.message}`
            : `\n${record.stage}\n${record.program}\n${record.message}`);
    }
    return places.size + build.omitted;
}

export function hasErrors(build) {
    return build.omitted > 0 || build.records.some((record) => record.severity === 'error');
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
