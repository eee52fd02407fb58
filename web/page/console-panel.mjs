// The console panel: the demo's standard output and standard error, and the
// page's own notices, one line each, styled by where they came from.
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

export function attachConsolePanel(element) {
    panel = element;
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
