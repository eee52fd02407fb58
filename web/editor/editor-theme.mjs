// The editor's colours: CodeMirror's default light style, or a dark theme
// with its own highlight style while the system asks for a dark scheme
// (prefers-color-scheme), followed as it changes, as the page's style
// sheet follows it for the rest of the page.
import {defaultHighlightStyle, HighlightStyle, syntaxHighlighting} from '@codemirror/language';
import {Compartment} from '@codemirror/state';
import {EditorView} from '@codemirror/view';
import {tags} from '@lezer/highlight';

const darkScheme = '(prefers-color-scheme: dark)';

const darkHighlightStyle = HighlightStyle.define([
    {tag: tags.meta, color: '#9aa5b1'},
    {tag: tags.keyword, color: '#c792ea'},
    {tag: [tags.atom, tags.bool, tags.labelName], color: '#f78c6c'},
    {tag: [tags.literal, tags.number], color: '#f9b36b'},
    {tag: tags.string, color: '#c3e88d'},
    {tag: [tags.typeName, tags.namespace, tags.className], color: '#82aaff'},
    {tag: [tags.special(tags.variableName), tags.macroName], color: '#89ddff'},
    {tag: tags.definition(tags.variableName), color: '#addb67'},
    {tag: tags.comment, color: '#7f8c98', fontStyle: 'italic'},
    {tag: tags.heading, color: '#ffcb6b', fontWeight: 'bold'},
    {tag: tags.invalid, color: '#ff5370'},
]);

const darkTheme = EditorView.theme({
    '&': {color: '#dcdfe4', backgroundColor: '#1d1f23'},
    '.cm-content': {caretColor: '#f0f0f0'},
    '.cm-cursor, .cm-dropCursor': {borderLeftColor: '#f0f0f0'},
    '.cm-selectionBackground': {backgroundColor: '#3a4350'},
    '&.cm-focused > .cm-scroller > .cm-selectionLayer .cm-selectionBackground':
        {backgroundColor: '#3a4350'},
    '.cm-gutters': {backgroundColor: '#23262b', color: '#8a919a', borderRight: '1px solid #3a3d42'},
    '.cm-activeLine': {backgroundColor: '#2a2e34'},
    '.cm-activeLineGutter': {backgroundColor: '#2f333a'},
    '.cm-panels': {backgroundColor: '#23262b', color: '#dcdfe4'},
    '.cm-searchMatch': {backgroundColor: '#5a4b1f'},
    '.cm-searchMatch.cm-searchMatch-selected': {backgroundColor: '#7a5f1a'},
    '.cm-matchingBracket': {backgroundColor: '#3d4a3d'},
}, {dark: true});

function themeFor(dark) {
    return dark ? [darkTheme, syntaxHighlighting(darkHighlightStyle)]
        : syntaxHighlighting(defaultHighlightStyle);
}

const themeSlot = new Compartment();

// The extension to put in the editor's state.
export function editorTheme() {
    return themeSlot.of(themeFor(matchMedia(darkScheme).matches));
}

// From now on, `view` changes its colours when the system's scheme does.
export function followColourScheme(view) {
    matchMedia(darkScheme).addEventListener('change', (event) => {
        view.dispatch({effects: themeSlot.reconfigure(themeFor(event.matches))});
    });
}
