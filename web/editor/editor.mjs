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
import {bracketMatching, StreamLanguage} from '@codemirror/language';
import {lintGutter, setDiagnostics} from '@codemirror/lint';
import {highlightSelectionMatches, search, searchKeymap} from '@codemirror/search';
import {Annotation, EditorState} from '@codemirror/state';
import {drawSelection, EditorView, highlightActiveLine, highlightActiveLineGutter,
        highlightSpecialChars, keymap, lineNumbers} from '@codemirror/view';

import {problemCount, readBuild, runBuild} from '../page/build-records.mjs';
import {callDemoWithBytes, isStopped, whenRunning} from '../page/demo.mjs';
import {editorTheme, followColourScheme} from './editor-theme.mjs';
import {inlineMessages, setInlineMessages} from './inline-messages.mjs';
import {forgetText, keepText, keptEdit, textHash} from './keep.mjs';
import {installKeyGuard} from './key-guard.mjs';
import {marksOfBuild, recordText} from './shader-errors.mjs';
import {vantrelMode} from './vantrel-mode.mjs';

// The typing pause after which the text is rebuilt: long enough that a
// rebuild (about 80 ms) rarely lands between two keys of a word typed at a
// steady pace, short enough that an edit is drawn within a quarter second.
export const typingPauseMs = 120;
const editorBox = document.getElementById('editor-box');
const statusLine = document.getElementById('editor-status');
const keepLine = document.getElementById('editor-keep');
const keepChoices = document.getElementById('editor-keep-choices');
const generalList = document.getElementById('editor-general');
const problemsList = document.getElementById('editor-problems');
const storage = (() => {
    try {
        return window.localStorage;
    } catch (blocked) {
        return null;
    }
})();

let servedText = null;
// The hash of the served text the edit in the editor started from (null:
// not known, for an edit kept without one).
let editBase = null;
let view = null;
let pauseTimer = null;
let demoRunning = false;
let rebuildWhenRunning = false;  // an edit made before the demo ran
let rebuildCount = 0;
// A shared link's text is shown without being kept: a change carrying this
// annotation is the page's, not the reader's edit.
const fromLink = Annotation.define();
let showingLink = false;
let startFromServed = false;

// ---- marks -------------------------------------------------------------------

function showMarks(build) {
    const doc = view.state.doc;
    const {marks, general} = marksOfBuild(build, doc.lines);
    const diagnostics = marks.map((mark) => {
        const line = doc.line(mark.line);
        return {from: line.from, to: line.to, severity: mark.severity, message: mark.message};
    });
    view.dispatch(setDiagnostics(view.state, diagnostics));
    view.dispatch({effects: setInlineMessages.of(marks)});
    generalList.replaceChildren(...general.map((message) => {
        const item = document.createElement('li');
        item.textContent = message;
        return item;
    }));
    showProblems(build, doc.lines);
    editorBox.dataset.marks = String(marks.length);
}

// The cursor to the start of the line, the line in the middle of the
// editor's view, with room above and below for its inline message.
function moveCursorToLine(lineNumber) {
    const line = view.state.doc.line(lineNumber);
    view.dispatch({selection: {anchor: line.from},
                   effects: EditorView.scrollIntoView(line.from, {y: 'center'})});
    view.focus();
}

// The problems list: each record that marks lines, with its file line (a
// link record marks the begin lines of its blocks); a click moves the
// cursor there.
function showProblems(build, lineCount) {
    const items = build.records.filter((record) => record.marks.length > 0).map((record) => {
        const lines = record.marks.map((line) => Math.min(Math.max(line, 1), Math.max(lineCount, 1)));
        const button = document.createElement('button');
        button.type = 'button';
        button.className = record.severity;
        button.dataset.line = String(lines[0]);
        const where = lines.length === 1 ? `line ${lines[0]}` : `lines ${lines.join(', ')}`;
        button.textContent = `${where}: ${recordText(record)}`;
        button.addEventListener('click', () => moveCursorToLine(lines[0]));
        const item = document.createElement('li');
        item.appendChild(button);
        return item;
    });
    problemsList.replaceChildren(...items);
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
function describeBuild(build) {
    const problems = problemCount(build);
    const summary = build.build > 1
        ? `${build.file} reloaded: ${rebuildSummary(build.rebuilt)}` : 'Built.';
    statusLine.textContent = problems === 0
        ? summary
        : `${summary} ${problems} problem${problems === 1 ? '' : 's'}: see the marked lines.`;
}

function showBuild(build) {
    showMarks(build);
    describeBuild(build);
}

// ---- keeping -------------------------------------------------------------------

function megabytes(text) {
    return (new TextEncoder().encode(text).length / 1e6).toFixed(1);
}

function keep(text) {
    const result = keepText(storage, text, servedText, editBase);
    keepLine.dataset.kept = result;
    keepChoices.hidden = true;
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
    const bytes = new TextEncoder().encode(text);
    showBuild(runBuild(() => callDemoWithBytes('glintara_rebuild_shaders', bytes)));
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
    }, typingPauseMs);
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
                highlightActiveLineGutter(),
                highlightSpecialChars(),
                history(),
                drawSelection(),
                highlightActiveLine(),
                bracketMatching(),
                StreamLanguage.define(vantrelMode),
                editorTheme(),
                EditorView.lineWrapping,
                inlineMessages,
                // Search and replace (Ctrl+F) in the whole text, lines not
                // yet drawn included, which the browser's own find misses.
                search({top: true}),
                highlightSelectionMatches(),
                // Tab indents; Escape then Tab moves the focus on, as
                // CodeMirror does for any Tab binding.
                keymap.of([
                    {key: 'Mod-Enter', run: rebuildNow},
                    {key: 'Tab', run: insertTab, shift: indentLess},
                    ...searchKeymap,
                    ...defaultKeymap,
                    ...historyKeymap,
                ]),
                EditorView.updateListener.of((update) => {
                    if (update.docChanged &&
                        !update.transactions.some((t) => t.annotation(fromLink))) {
                        // An edit of a link's text makes it the reader's own.
                        showingLink = false;
                        rebuildAfterPause();
                    }
                }),
                EditorView.contentAttributes.of({'aria-label': 'Vantrel.glsl'}),
            ],
        }),
    });
    followColourScheme(view);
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
    if (showingLink) {
        // The reader's kept edit, if any, stays kept.
        showUnkept(servedText, 'This is the served Vantrel.glsl; your kept edit, if any, is ' +
                   'still kept (open the page without the link to get it back).', 'served');
        showingLink = false;
        return;
    }
    forgetText(storage);
    keepChoices.hidden = true;
    if (view !== null && servedText !== null) {
        editBase = textHash(servedText);
        setText(servedText);
        rebuildNow();
    }
}

// The note on where the text in the editor came from, at start-up.
function describeStart(fromKept, kept) {
    if (servedText === null) {
        keepLine.textContent = 'Vantrel.glsl could not be fetched from the page\'s address.';
    } else if (fromKept && kept.base !== null && kept.base !== textHash(servedText)) {
        keepLine.dataset.kept = 'kept';
        keepLine.textContent = 'The served Vantrel.glsl has changed since you made the edit kept ' +
            'in this browser. The editor shows your edit: keep it, or take the served file?';
        keepChoices.hidden = false;
    } else if (fromKept) {
        keepLine.dataset.kept = 'kept';
        keepLine.textContent = 'Started from your edited text kept in this browser: it differs ' +
            'from the served Vantrel.glsl. Reset brings the served file back.';
    } else {
        keepLine.dataset.kept = 'served';
        keepLine.textContent = 'This is the served Vantrel.glsl.';
    }
}

// Keep my edit: from now on the edit counts as made from the served file.
function keepMine() {
    editBase = textHash(servedText);
    keep(view.state.doc.toString());
}

// Once the served file is fetched (null when it could not be), the bytes
// the demo starts from: the kept text when there is one that differs.
export function editorStartBytes(servedBytes) {
    servedText = servedBytes === null ? null : new TextDecoder().decode(servedBytes);
    const kept = keptEdit(storage);
    const fromKept = !startFromServed && kept !== null && kept.text !== servedText;
    editBase = fromKept ? kept.base : (servedText === null ? null : textHash(servedText));
    const text = fromKept ? kept.text : (servedText === null ? '' : servedText);
    makeEditor(text);
    describeStart(fromKept, kept);
    whenRunning.then(() => {
        showBuild(readBuild());
        demoRunning = true;
        if (rebuildWhenRunning) {
            rebuildNow();
        }
    });
    if (fromKept) {
        return new TextEncoder().encode(kept.text);
    }
    return servedBytes;
}

export function startEditor() {
    // The editor's buttons stand in the pane's bar, beside the tabs: keys
    // typed there are the page's too.
    const workPane = document.getElementById('work-pane');
    installKeyGuard(window, (target) => target instanceof Node && workPane.contains(target));
    document.getElementById('editor-reset').addEventListener('click', reset);
    document.getElementById('editor-take-served').addEventListener('click', reset);
    document.getElementById('editor-keep-mine').addEventListener('click', () => {
        if (view !== null) {
            keepMine();
        }
    });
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

// ---- a shared link ---------------------------------------------------------------

// `text` in the editor and rebuilt at once, without keeping it; `note` says
// where it came from, `kept` goes to the note's data-kept.
function showUnkept(text, note, kept = 'link') {
    clearTimeout(pauseTimer);
    delete editorBox.dataset.pending;
    view.dispatch({changes: {from: 0, to: view.state.doc.length, insert: text},
                   annotations: fromLink.of(true)});
    const bytes = new TextEncoder().encode(text);
    showBuild(runBuild(() => callDemoWithBytes('glintara_rebuild_shaders', bytes)));
    rebuildCount++;
    editorBox.dataset.rebuilds = String(rebuildCount);
    keepChoices.hidden = true;
    keepLine.dataset.kept = kept;
    keepLine.textContent = note;
}

// For a page opened from a shared link: the demo starts from the served
// file even where an edit is kept (the link's text follows once it runs).
// Call before the served file is fetched.
export function startFromServedFile() {
    startFromServed = true;
}

// The editor's text, or null before the editor holds the file.
export function editorText() {
    return view === null ? null : view.state.doc.toString();
}

// The served Vantrel.glsl, or null when it could not be fetched.
export function servedFileText() {
    return servedText;
}

// Shows a shared link's text with the marks of its build; it is kept only
// once the reader edits it, so a kept edit of the reader's stays as it was.
// Only once the demo runs.
export function showLinkedText(text) {
    showingLink = true;
    editBase = servedText === null ? null : textHash(servedText);
    showUnkept(text, 'This text came from a shared link; it is not kept in this browser ' +
               'unless you edit it. Reset brings the served Vantrel.glsl back.');
}
