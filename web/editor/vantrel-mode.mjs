// The editor's reading of Vantrel.glsl for styling only: the lines between
// blocks are prose and stay plain, a block's begin and end lines are styled
// as headings, and a block's contents as GLSL. Marks and problems never
// come from here (they come from the demo's build records), so this scan
// only needs to find the begin and end lines as the loader does: the first
// word of the line starts with the marker.
import {shader} from '@codemirror/legacy-modes/mode/clike';

const beginLine = /^[ \t\v\f\r]*#beginglsl/;
const endLine = /^[ \t\v\f\r]*#endglsl/;

function copyGlslState(state) {
    const copy = {};
    for (const [name, value] of Object.entries(state)) {
        copy[name] = Array.isArray(value) ? value.slice() : value;
    }
    return copy;
}

export const vantrelMode = {
    name: 'vantrel',
    startState: () => ({glsl: null}),
    copyState: (state) => ({glsl: state.glsl === null ? null : copyGlslState(state.glsl)}),
    token(stream, state) {
        if (stream.sol() && (beginLine.test(stream.string) || endLine.test(stream.string))) {
            state.glsl = beginLine.test(stream.string) ? shader.startState(4) : null;
            stream.skipToEnd();
            return 'header';
        }
        if (state.glsl === null) {
            stream.skipToEnd();
            return null;
        }
        return shader.token(stream, state.glsl);
    },
    languageData: {commentTokens: {line: '//'}},
};
