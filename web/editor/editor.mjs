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
import {Annotation, Compartment, EditorState} from '@codemirror/state';
import {drawSelection, EditorView, highlightActiveLine, highlightActiveLineGutter,
        highlightSpecialChars, keymap, lineNumbers} from '@codemirror/view';

import {problemCount, readBuild, runBuild} from '../page/build-records.mjs';
import {callDemoWithBytes, isStopped, whenRunning} from '../page/demo.mjs';
import {editorTheme, followColourScheme} from './editor-theme.mjs';
import {inlineMessages, setInlineMessages} from './inline-messages.mjs';
import {forgetText, keepText, keptEdit, textHash} from './keep.mjs';
import {installKeyGuard} from './key-guard.mjs';
import {marksOfBuild, problemEntries} from './shader-errors.mjs';
import {vantrelMode} from './vantrel-mode.mjs';

// The typing pause after which the text is rebuilt: long enough that a
// rebuild (about 80 ms) rarely lands between two keys of a word typed at a
// steady pace, short enough that an edit is drawn within a quarter second.
export const typingPauseMs = 120;
const editorBox = document.getElementById('editor-box');
const statusLine = document.getElementById('editor-status');
const keepLine = document.getElementById('editor-keep');
const keepChoices = document.getElementById('editor-keep-choices');
const linkChoiceBox = document.getElementById('editor-link-choice');
const resetButton = document.getElementById('editor-reset');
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
// While a lesson is taken, its own keeper keeps the text in place of the
// reader's kept edit, which stays in the storage untouched.
let keeper = null;
// From the start of a page opened from a link until the link is read, and
// while the reader chooses between a link's text and a differing kept edit,
// the editor takes no edit and keeps nothing: the kept edit stays in the
// storage as it was until then.
const editing = new Compartment();
let waitingForLink = false;
let linkChoice = null;  // {linkText, kept} while the reader chooses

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

// The problems list: one entry per place (problemEntries), with its file
// lines; a click moves the cursor there.
function showProblems(build, lineCount) {
    const items = problemEntries(build, lineCount).map((entry) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = entry.severity;
        button.dataset.line = String(entry.lines[0]);
        button.textContent = entry.text;
        button.addEventListener('click', () => moveCursorToLine(entry.lines[0]));
        const item = document.createElement('li');
        item.appendChild(button);
        return item;
    });
    problemsList.replaceChildren(...items);
}

// The start-up build is build 1; a rebuild says what it put in place in
// the demo's own reload line. With no program drawing the status says so.
function describeBuild(build) {
    const problems = problemCount(build);
    const count = `${problems} problem${problems === 1 ? '' : 's'}`;
    if (!build.programs.gouraud && !build.programs.phong) {
        statusLine.textContent = `No program built: ${count}`;
        return;
    }
    const summary = build.reload ?? 'Built.';
    statusLine.textContent = problems === 0
        ? summary
        : `${summary} ${count}: see the marked lines.`;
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
    if (waitingForLink) {
        return;
    }
    if (keeper !== null) {
        keeper(text);
        return;
    }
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
                editing.of(editable(!waitingForLink)),
            ],
        }),
    });
    followColourScheme(view);
}

function editable(on) {
    return [EditorState.readOnly.of(!on), EditorView.editable.of(on)];
}

// The end of a wait for a link: the editor takes edits again.
function endWaitForLink() {
    waitingForLink = false;
    linkChoice = null;
    linkChoiceBox.hidden = true;
    resetButton.disabled = false;
    if (view !== null) {
        view.dispatch({effects: editing.reconfigure(editable(true))});
    }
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
    resetButton.addEventListener('click', reset);
    document.getElementById('editor-link-use').addEventListener('click', () => {
        if (linkChoice !== null) {
            useLinkText();
        }
    });
    document.getElementById('editor-link-keep-mine').addEventListener('click', () => {
        if (linkChoice !== null) {
            keepEditOverLink();
        }
    });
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
    waitingForLink = true;
    resetButton.disabled = true;
}

// The editor's text, or null before the editor holds the file.
export function editorText() {
    return view === null ? null : view.state.doc.toString();
}

// The served Vantrel.glsl, or null when it could not be fetched.
export function servedFileText() {
    return servedText;
}

// Opens a shared link's text (the served file's for a link without one)
// with the marks of its build. A kept edit that differs from it stays in
// the storage, untouched, until the reader chooses between the two; with
// none, the link's text is kept only once the reader edits it. Only once
// the demo runs.
export function openLinkedText(linkText) {
    if (view === null || servedText === null) {
        endWaitForLink();
        return;
    }
    const kept = keptEdit(storage);
    if (kept !== null && kept.text !== linkText) {
        linkChoice = {linkText, kept};
        showUnkept(linkText, 'This text came from a shared link; your own edit is still kept in ' +
                   'this browser.');
        linkChoiceBox.hidden = false;
        return;
    }
    endWaitForLink();
    if (kept !== null) {
        editBase = kept.base;
        showUnkept(linkText, 'This text came from a shared link; it is the edit kept in this ' +
                   'browser already.', 'kept');
    } else if (linkText !== servedText) {
        showingLink = true;
        editBase = textHash(servedText);
        showUnkept(linkText, 'This text came from a shared link; it is not kept in this browser ' +
                   'unless you edit it. Reset brings the served Vantrel.glsl back.');
    }
}

// Use the link's text: it is kept in place of the reader's edit.
function useLinkText() {
    const {linkText} = linkChoice;
    endWaitForLink();
    editBase = textHash(servedText);
    keep(linkText);
}

// Keep my edit: the kept edit comes back to the editor, as a reload
// without the link would have started.
function keepEditOverLink() {
    const {kept} = linkChoice;
    endWaitForLink();
    showKeptEdit(kept);
}

function showKeptEdit(kept) {
    editBase = kept.base;
    showUnkept(kept.text, '', 'kept');
    describeStart(true, kept);
}

// For a page opened from a link that is refused, or whose demo stopped
// before the link was read: the editor as a page without the link starts
// it, the kept edit (if any) shown and rebuilt.
export function openWithoutLink() {
    const kept = keptEdit(storage);
    endWaitForLink();
    if (view !== null && servedText !== null && !isStopped() && kept !== null &&
        kept.text !== servedText) {
        showKeptEdit(kept);
    }
}

// ---- a lesson's text ------------------------------------------------------------

// Ends a wait for a link whose text is not the editor's to open (a shared
// lesson opens its own).
export function endLinkWait() {
    endWaitForLink();
}

// `text` in the editor and rebuilt at once; from now on every text is
// handed to `lessonKeeper(text)` instead of being kept as the reader's edit
// (null: kept as the reader's edit again). `note` says so.
export function showLessonText(text, lessonKeeper, note) {
    keeper = lessonKeeper;
    if (view === null) {
        return;
    }
    keepChoices.hidden = true;
    if (view.state.doc.toString() === text) {
        rebuildNow();
    } else {
        setText(text);
        rebuildNow();
    }
    keepLine.dataset.kept = lessonKeeper === null ? keepLine.dataset.kept : 'lesson';
    if (note !== null) {
        keepLine.textContent = note;
    }
}
