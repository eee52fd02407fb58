// The shader editor of the page: Vantrel.glsl in a code editor beside the
// canvas. A pause in typing (or Ctrl+Enter at once) hands the whole text to
// the demo, which rebuilds both lighting programs from it as it does for a
// saved file on the desktop; the build's messages are marked on the lines
// they point at. The text is kept in the browser across reloads.
//
// Loaded after the page script and before the demo, so that it can choose
// the text the demo starts from, see the demo's console lines, and keep the
// editor's keys from the demo's window key listeners.
//
// On window.glintaraEditor, for the page script and the browser tests:
//   startFrom(bytes)   the bytes the demo starts from, given the served
//                      file's (null when it could not be fetched)
//   rebuilds           one {pauseEnd, rebuilt, firstFrame} per rebuild
//                      (performance.now() times), for the benchmark
import {history, historyKeymap, defaultKeymap, insertTab, indentLess} from '@codemirror/commands';
import {bracketMatching, defaultHighlightStyle, StreamLanguage, syntaxHighlighting}
    from '@codemirror/language';
import {shader} from '@codemirror/legacy-modes/mode/clike';
import {lintGutter, setDiagnostics} from '@codemirror/lint';
import {EditorState} from '@codemirror/state';
import {drawSelection, EditorView, highlightActiveLine, highlightSpecialChars, keymap,
        lineNumbers} from '@codemirror/view';

import {forgetText, keepText, keptText} from './keep.mjs';
import {installKeyGuard} from './key-guard.mjs';
import {mapBuildOutput} from './shader-errors.mjs';

const pauseMs = 300;
const editorBox = document.getElementById('editor-box');
const statusLine = document.getElementById('editor-status');
const keepLine = document.getElementById('editor-keep');
const generalList = document.getElementById('editor-general');
const storage = (() => {
    try {
        return window.localStorage;
    } catch (blocked) {
        return null;
    }
})();

let servedText = null;
let view = null;
let pauseTimer = null;
let captured = null;  // console lines of the build under way
let demoRunning = false;
let rebuildWhenRunning = false;  // an edit made before the demo ran
let demoStopped = false;
const rebuilds = [];

installKeyGuard(window, (target) => target instanceof Node && editorBox.contains(target));

// ---- the demo's console lines ---------------------------------------------

function tapConsole(name) {
    const write = Module[name];
    Module[name] = (text) => {
        if (captured !== null) {
            captured.push(text);
        }
        if (text === 'The demo has stopped (Escape). Reload the page to start again.') {
            demoStopped = true;
        }
        write(text);
    };
}
tapConsole('print');
tapConsole('printErr');
// The start-up build prints before the frame loop starts.
captured = [];

// ---- marks -------------------------------------------------------------------

function showMarks(text, output, rebuilt) {
    const {marks, general} = mapBuildOutput(text, output, rebuilt);
    const doc = view.state.doc;
    const diagnostics = marks.map((mark) => {
        const line = doc.line(Math.min(Math.max(mark.line, 1), doc.lines));
        return {from: line.from, to: line.to, severity: mark.severity, message: mark.message};
    });
    view.dispatch(setDiagnostics(view.state, diagnostics));
    generalList.replaceChildren(...general.map((message) => {
        const item = document.createElement('li');
        item.textContent = message;
        return item;
    }));
    editorBox.dataset.marks = String(marks.length);
    return marks.length + general.length;
}

function describeBuild(output, problems) {
    const reload = output.find((line) => line.startsWith('Vantrel.glsl reloaded: '));
    const summary = reload !== undefined ? reload : 'Built.';
    statusLine.textContent = problems === 0
        ? summary
        : `${summary} ${problems} problem${problems === 1 ? '' : 's'}: see the marked lines.`;
}

// ---- keeping -------------------------------------------------------------------

function megabytes(text) {
    return (new TextEncoder().encode(text).length / 1e6).toFixed(1);
}

function keep(text) {
    const result = keepText(storage, text, servedText);
    keepLine.dataset.kept = result;
    if (result === 'kept') {
        keepLine.textContent =
            'Your edits are kept in this browser; they differ from the served Vantrel.glsl.';
    } else if (result === 'served') {
        keepLine.textContent = 'This is the served Vantrel.glsl.';
    } else if (result === 'no storage') {
        keepLine.textContent = 'This browser gives the page no storage, so a reload loses your ' +
            'edits: Download saves them.';
    } else {
        keepLine.textContent = `This text (${megabytes(text)} MB) is too large to keep in this ` +
            'browser, so it is not kept and a reload loses it: Download saves it.';
    }
}

// ---- rebuilding --------------------------------------------------------------

// Resolves with the time of the first animation frame in which the demo
// has drawn a frame after `framesBefore`: the demo's frame callback runs
// before this one, registered later, in the same animation frame.
function waitForDemoFrame(framesBefore) {
    return new Promise((resolve) => {
        const check = () => {
            if (demoStopped || Module._glintara_frames_drawn() > framesBefore) {
                resolve(performance.now());
            } else {
                requestAnimationFrame(check);
            }
        };
        requestAnimationFrame(check);
    });
}

// Hands `text` to the demo's rebuild: the whole text, bytes and length, so
// that NUL bytes and any length reach the loader as they stand.
function rebuild(pauseEnd) {
    pauseTimer = null;
    const text = view.state.doc.toString();
    keep(text);
    if (!demoRunning) {
        rebuildWhenRunning = true;
        return;
    }
    if (demoStopped) {
        return;
    }
    const bytes = new TextEncoder().encode(text);
    const at = Module._malloc(bytes.length + 1);
    Module.HEAPU8.set(bytes, at);
    Module.HEAPU8[at + bytes.length] = 0;
    captured = [];
    const rebuiltBits = Module._glintara_rebuild_shaders(at, bytes.length);
    const output = captured;
    captured = null;
    Module._free(at);
    const record = {pauseEnd, rebuilt: performance.now(), firstFrame: null};
    const framesBefore = Module._glintara_frames_drawn();
    const rebuilt = {Gouraud: (rebuiltBits & 1) !== 0, Phong: (rebuiltBits & 2) !== 0};
    describeBuild(output, showMarks(text, output, rebuilt));
    rebuilds.push(record);
    editorBox.dataset.rebuilds = String(rebuilds.length);
    waitForDemoFrame(framesBefore).then((time) => {
        record.firstFrame = time;
    });
}

// data-pending on the editor box says that a typing pause is being waited
// for (the browser tests wait for it to end).
function rebuildAfterPause() {
    clearTimeout(pauseTimer);
    editorBox.dataset.pending = '1';
    pauseTimer = setTimeout(() => {
        delete editorBox.dataset.pending;
        rebuild(performance.now());
    }, pauseMs);
}

function rebuildNow() {
    clearTimeout(pauseTimer);
    delete editorBox.dataset.pending;
    rebuild(performance.now());
    return true;
}

// ---- the editor ----------------------------------------------------------------

function makeEditor(text) {
    view = new EditorView({
        parent: document.getElementById('editor'),
        state: EditorState.create({
            doc: text,
            extensions: [
                // The loader splits at line feeds only: a lone carriage
                // return stays inside its line (and is shown as a mark).
                EditorState.lineSeparator.of('\n'),
                lineNumbers(),
                lintGutter(),
                highlightSpecialChars(),
                history(),
                drawSelection(),
                highlightActiveLine(),
                bracketMatching(),
                StreamLanguage.define(shader),
                syntaxHighlighting(defaultHighlightStyle),
                keymap.of([
                    {key: 'Mod-Enter', run: rebuildNow},
                    {key: 'Tab', run: insertTab, shift: indentLess},
                    ...defaultKeymap,
                    ...historyKeymap,
                ]),
                EditorView.updateListener.of((update) => {
                    if (update.docChanged) {
                        rebuildAfterPause();
                    }
                }),
                EditorView.contentAttributes.of({'aria-label': 'Vantrel.glsl'}),
            ],
        }),
    });
}

function setText(text) {
    view.dispatch({changes: {from: 0, to: view.state.doc.length, insert: text}});
}

function download() {
    const blob = new Blob([new TextEncoder().encode(view.state.doc.toString())],
                          {type: 'application/octet-stream'});
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = 'Vantrel.glsl';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

function reset() {
    forgetText(storage);
    if (view !== null && servedText !== null) {
        setText(servedText);
        rebuildNow();
    }
}

// The page script asks, once the served file is fetched, which bytes the
// demo starts from: the kept text when there is one that differs.
function startFrom(servedBytes) {
    servedText = servedBytes === null ? null : new TextDecoder().decode(servedBytes);
    const kept = keptText(storage);
    const fromKept = kept !== null && kept !== servedText;
    const text = fromKept ? kept : (servedText === null ? '' : servedText);
    makeEditor(text);
    if (servedText === null) {
        keepLine.textContent = 'Vantrel.glsl could not be fetched from the page\'s address.';
    } else if (fromKept) {
        keepLine.dataset.kept = 'kept';
        keepLine.textContent = 'Started from your edited text kept in this browser: it differs ' +
            'from the served Vantrel.glsl. Reset brings the served file back.';
    } else {
        keepLine.dataset.kept = 'served';
        keepLine.textContent = 'This is the served Vantrel.glsl.';
    }
    window.glintaraPage.whenRunning.then(() => {
        const output = captured;
        captured = null;
        const present = Module._glintara_lighting_programs();
        describeBuild(output, showMarks(text, output,
                                        {Gouraud: (present & 1) !== 0, Phong: (present & 2) !== 0}));
        demoRunning = true;
        if (rebuildWhenRunning) {
            rebuildNow();
        }
    });
    if (fromKept) {
        return new TextEncoder().encode(kept);
    }
    return servedBytes === null ? null : new Uint8Array(servedBytes);
}

document.getElementById('editor-reset').addEventListener('click', reset);
// The buttons act once the editor holds the file.
document.getElementById('editor-download').addEventListener('click', () => {
    if (view !== null) {
        download();
    }
});
document.getElementById('editor-rebuild').addEventListener('click', () => {
    if (view !== null) {
        rebuildNow();
        view.focus();
    }
});

window.glintaraEditor = {startFrom, rebuilds};
