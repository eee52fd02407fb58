// The console panel: the demo's standard output and standard error, and the
// page's own notices, one line each, styled by where they came from. The
// demo says when the lines it prints are lines of build records
// (recordLines), and each build's export lists those lines in order with
// the record each belongs to: the k-th record line of a build is its k-th
// console entry, so a line is coloured as its record's error or warning
// with no look at its text.
//
// A demo without programs reports GL errors every frame: past maxLines the
// panel keeps its first headLines (start-up and the shader file's messages)
// and the newest lines, and says how many it left out.
const maxLines = 5000;
const headLines = 300;

let panel = null;
let omitted = 0;
let omittedNote = null;
let scrollPending = false;
// The record lines printed since the build under way started (the
// start-up build is under way from the start), or null between builds.
let buildLines = [];
let inRecordLines = false;

export function attachConsolePanel(element) {
    panel = element;
}

// Before a build: its record lines are collected until its records are read.
export function collectBuildLines() {
    buildLines = [];
}

// The demo's word that the lines it prints from now on (true) are, or are
// no longer (false), lines of build records.
export function recordLines(printing) {
    inRecordLines = printing;
}

// The severity a record line is drawn in, or null for a line of no record.
function lineSeverity(build, entry) {
    if (entry.record === null) {
        return null;
    }
    return build.records[entry.record].severity;
}

// Marks the record lines collected for `build` with their records'
// severities: the k-th collected line is the build's k-th console entry.
export function markBuildLines(build) {
    if (buildLines === null) {
        return;
    }
    const entries = build.console ?? [];
    buildLines.forEach((element, i) => {
        const entry = entries[i];
        const severity = entry === undefined ? null : lineSeverity(build, entry);
        if (severity !== null) {
            element.classList.add(`build-${severity}`);
        }
    });
    buildLines = null;
}

// Once a display refresh, not once a line: each scroll lays the panel out
// anew, which a flood of lines would pay for every line.
function scrollPanelSoon() {
    if (scrollPending) return;
    scrollPending = true;
    requestAnimationFrame(() => {
        scrollPending = false;
        panel.scrollTop = panel.scrollHeight;
    });
}

// A line in the panel; kind 'stdout', 'stderr' or 'page'.
export function appendConsole(text, kind = 'stdout') {
    const line = document.createElement('span');
    line.className = kind;
    line.textContent = text + '\n';
    panel.appendChild(line);
    if (buildLines !== null && inRecordLines) {
        // A build whose records are never read (a demo that failed) stops
        // being collected for.
        if (buildLines.length < maxLines) {
            buildLines.push(line);
        } else {
            buildLines = null;
        }
    }
    if (panel.childElementCount > maxLines) {
        if (omittedNote === null) {
            omittedNote = document.createElement('span');
            omittedNote.className = 'page';
            panel.insertBefore(omittedNote, panel.children[headLines]);
        }
        omittedNote.nextElementSibling.remove();
        omitted++;
        omittedNote.textContent = `[${omitted} more lines not shown]\n`;
    }
    scrollPanelSoon();
}
