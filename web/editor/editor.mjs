// The shader editor of the page: Vantrel.glsl in a code editor beside the
// canvas. A pause in typing (or Ctrl+Enter at once) hands the whole text to
// the demo, which rebuilds both lighting programs from it as it does for a
// saved file on the desktop; the build's records are marked on the lines
// they point at. The text is kept in the browser across reloads.
//
// startEditor() comes before the demo starts, so that the editor keeps its
// keys from the demo's window key listeners; editorStartBytes then chooses
// the text the demo starts from.
import {history, historyKeymap, defaultKeymap, insertTab, indentLess} from '@codemirror/commands';
import {bracketMatching, defaultHighlightStyle, StreamLanguage, syntaxHighlighting}
    from '@codemirror/language';
import {shader} from '@codemirror/legacy-modes/mode/clike';
import {lintGutter, setDiagnostics} from '@codemirror/lint';
import {EditorState} from '@codemirror/state';
import {drawSelection, EditorView, highlightActiveLine, highlightSpecialChars, keymap,
        lineNumbers} from '@codemirror/view';

import {readBuild} from '../page/build-records.mjs';
import {callDemoWithBytes, isStopped, whenRunning} from '../page/demo.mjs';
import {forgetText, keepText, keptText} from './keep.mjs';
import {installKeyGuard} from './key-guard.mjs';
import {marksOfBuild} from './shader-errors.mjs';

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
let demoRunning = false;
let rebuildWhenRunning = false;  // an edit made before the demo ran
let rebuildCount = 0;

// ---- marks -------------------------------------------------------------------

function showMarks(build) {
    const doc = view.state.doc;
    const {marks, general} = marksOfBuild(build, doc.lines);
    const diagnostics = marks.map((mark) => {
        const line = doc.line(mark.line);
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

// What a rebuild put in place, from the build's own account of it.
function rebuildSummary(rebuilt) {
    if (rebuilt.gouraud && rebuilt.phong) {
        return 'Gouraud and Phong programs rebuilt.';
    }
    if (rebuilt.gouraud) {
        return 'Gouraud program rebuilt, Phong program kept.';
    }
    if (rebuilt.phong) {
        return 'Phong program rebuilt, Gouraud program kept.';
    }
    return 'no program rebuilt, both kept.';
}

// The start-up build is build 1; every later one is a rebuild.
function describeBuild(build, problems) {
    const summary = build.build > 1
        ? `${build.file} reloaded: ${rebuildSummary(build.rebuilt)}` : 'Built.';
    statusLine.textContent = problems === 0
        ? summary
        : `${summary} ${problems} problem${problems === 1 ? '' : 's'}: see the marked lines.`;
}

function showBuild() {
    const build = readBuild();
    describeBuild(build, showMarks(build));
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

// Hands `text` to the demo's rebuild: the whole text, bytes and length, so
// that NUL bytes and any length reach the loader as they stand.
function rebuild() {
    pauseTimer = null;
    const text = view.state.doc.toString();
    keep(text);
    if (!demoRunning) {
        rebuildWhenRunning = true;
        return;
    }
    if (isStopped()) {
        return;
    }
    callDemoWithBytes('glintara_rebuild_shaders', new TextEncoder().encode(text));
    showBuild();
    rebuildCount++;
    editorBox.dataset.rebuilds = String(rebuildCount);
}

// data-pending on the editor box says that a typing pause is being waited
// for (the browser tests wait for it to end).
function rebuildAfterPause() {
    clearTimeout(pauseTimer);
    editorBox.dataset.pending = '1';
    pauseTimer = setTimeout(() => {
        delete editorBox.dataset.pending;
        rebuild();
    }, pauseMs);
}

function rebuildNow() {
    clearTimeout(pauseTimer);
    delete editorBox.dataset.pending;
    rebuild();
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

// Once the served file is fetched (null when it could not be), the bytes
// the demo starts from: the kept text when there is one that differs.
export function editorStartBytes(servedBytes) {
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
    whenRunning.then(() => {
        showBuild();
        demoRunning = true;
        if (rebuildWhenRunning) {
            rebuildNow();
        }
    });
    if (fromKept) {
        return new TextEncoder().encode(kept);
    }
    return servedBytes;
}

export function startEditor() {
    installKeyGuard(window, (target) => target instanceof Node && editorBox.contains(target));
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
}
