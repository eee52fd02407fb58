// The console panel: the demo's standard output and standard error, and the
// page's own notices, one line each, styled by where they came from. Lines
// printed during a build that are whole lines of the build's records or
// driver logs are marked as that build's errors or warnings: found by
// comparing with the records' texts, never by their wording.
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
// The lines printed since the build under way started (the start-up build
// is under way from the start), or null between builds.
let buildLines = [];

export function attachConsolePanel(element) {
    panel = element;
}

// Before a build: its lines are collected until its records are read.
export function collectBuildLines() {
    buildLines = [];
}

function severityByLine(build) {
    const byLine = new Map();
    const add = (text, severity) => {
        for (const line of text.split('\n')) {
            if (line !== '' && byLine.get(line) !== 'error') {
                byLine.set(line, severity);
            }
        }
    };
    const logSeverity = build.logs.map(() => 'warning');
    for (const record of build.records) {
        add(record.message, record.severity);
        if (record.log !== null && record.severity === 'error') {
            logSeverity[record.log] = 'error';
        }
    }
    build.logs.forEach((log, i) => add(log.text, logSeverity[i]));
    return byLine;
}

// Marks the lines collected for `build` that belong to its records.
export function markBuildLines(build) {
    if (buildLines === null) {
        return;
    }
    const byLine = severityByLine(build);
    for (const element of buildLines) {
        const severity = byLine.get(element.textContent.slice(0, -1));
        if (severity !== undefined) {
            element.classList.add(`build-${severity}`);
        }
    }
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
    if (buildLines !== null) {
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
