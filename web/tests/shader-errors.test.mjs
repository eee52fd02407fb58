// The mapping of the demo's shader messages to lines of Vantrel.glsl, on the
// shipped file with small edits. Driver logs are written in the two forms
// the drivers use (Mesa on the desktop, ANGLE in the browsers), with line
// numbers found here by searching the joined text of the compiled blocks,
// independently of the mapping's arithmetic on begin lines.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {fileURLToPath} from 'node:url';

import {mapBuildOutput, mapJoinedLine, scanBlocks} from '../editor/shader-errors.mjs';

const shipped = readFileSync(fileURLToPath(new URL('../../data/Vantrel.glsl', import.meta.url)),
                             'utf8');

const gouraudVertex = ['vertexShader_PhongGouraud', 'calcPhongLighting'];
const gouraudFragment = ['fragmentShader_PhongGouraud', 'applyTextureMap'];
const phongVertex = ['vertexShader_PhongPhong'];
const phongFragment = ['fragmentShader_PhongPhong', 'calcPhongLighting', 'applyTextureMap'];

// ---- the file, read naively ------------------------------------------------

function lines(text) {
    return text.split('\n');
}

// Index (0-based) of the begin line of block `name`.
function beginIndex(fileLines, name) {
    const index = fileLines.findIndex((line) => /^#beginglsl \S+ (\S+)/.exec(line)?.[1] === name);
    assert.notEqual(index, -1, `no block ${name}`);
    return index;
}

function blockText(fileLines, name) {
    const text = [];
    for (let i = beginIndex(fileLines, name) + 1; !fileLines[i].startsWith('#endglsl'); i++) {
        text.push(fileLines[i]);
    }
    return text;
}

// 1-based whole-file line of the first line of block `name` holding `needle`.
function fileLineOf(fileLines, name, needle) {
    const begin = beginIndex(fileLines, name);
    const offset = blockText(fileLines, name).findIndex((line) => line.includes(needle));
    assert.notEqual(offset, -1, `${needle} not in ${name}`);
    return begin + 2 + offset;
}

// 1-based line of `lineText` within the source joined from `names`; the
// `occurrence`-th match when a text appears more than once.
function joinedLineOf(fileLines, names, lineText) {
    const joined = names.flatMap((name) => blockText(fileLines, name));
    const index = joined.indexOf(lineText);
    assert.notEqual(index, -1, `${lineText} not in ${names.join(', ')}`);
    return index + 1;
}

function editLine(text, name, needle, edit) {
    const fileLines = lines(text);
    const line = fileLineOf(fileLines, name, needle);
    fileLines[line - 1] = edit(fileLines[line - 1]);
    return {text: fileLines.join('\n'), line, edited: fileLines[line - 1]};
}

// ---- what the demo prints ----------------------------------------------------

const logForms = {
    mesa: (line, message) => `0:${line}(5): error: ${message}`,
    angle: (line, message) => `ERROR: 0:${line}: ${message}`,
};

function compileFailure(logLines, names) {
    return ['ERROR::Shader compilation failed!', ...logLines, '',
            '   Above errors from compiling: ' + names.join(', ') + '.'];
}

const notValid = 'ERROR: Shader is not valid or did not compile. ';

function loaderFailure(message, line) {
    return ['GlShaderMgr::LoadShaderSource: ' + message, `     Error on line ${line} of Vantrel.glsl.`];
}

// ---- tests -------------------------------------------------------------------

test('a compile error in one typed block marks the edited line, in either log form', () => {
    for (const [form, logLine] of Object.entries(logForms)) {
        const edit = editLine(shipped, 'fragmentShader_PhongPhong', 'fragColor =',
                              (line) => line + ' oops');
        const joined = joinedLineOf(lines(edit.text), phongFragment, edit.edited);
        const output = ['Press ESCAPE to exit.',
                        ...compileFailure([logLine(joined, "'oops' : syntax error")], phongFragment),
                        notValid];
        const {marks, general} = mapBuildOutput(edit.text, output);
        assert.deepEqual(marks.map((mark) => mark.line), [edit.line], form);
        assert.equal(marks[0].severity, 'error');
        assert.match(marks[0].message, /oops/);
        assert.deepEqual(general, []);
    }
});

test('an error in the shared lighting block marks its line once for both compiles', () => {
    const edit = editLine(shipped, 'calcPhongLighting', 'return pow(', (line) => line + ' oops');
    const fileLines = lines(edit.text);
    const inGouraud = joinedLineOf(fileLines, gouraudVertex, edit.edited);
    const inPhong = joinedLineOf(fileLines, phongFragment, edit.edited);
    assert.notEqual(inGouraud, inPhong, 'the two compiles count the line differently');
    const message = "syntax error, unexpected IDENTIFIER, expecting ',' or ';'";
    const output = [...compileFailure([logForms.mesa(inGouraud, message)], gouraudVertex), notValid,
                    ...compileFailure([logForms.mesa(inPhong, message)], phongFragment), notValid];
    const {marks} = mapBuildOutput(edit.text, output);
    assert.deepEqual(marks, [{line: edit.line, severity: 'error', message: 'error: ' + message}]);
});

test('every located line of a log is marked, warnings as warnings', () => {
    const fileLines = lines(shipped);
    const first = fileLineOf(fileLines, 'fragmentShader_PhongGouraud', 'fragColor =');
    const second = fileLineOf(fileLines, 'applyTextureMap', 'return');
    const output = compileFailure(
        [logForms.angle(joinedLineOf(fileLines, gouraudFragment, fileLines[first - 1]), 'one'),
         `WARNING: 0:${joinedLineOf(fileLines, gouraudFragment, fileLines[second - 1])}: two`,
         'ERROR: 2 compilation errors.  No code generated.'],
        gouraudFragment);
    const {marks} = mapBuildOutput(shipped, output);
    assert.deepEqual(marks.map(({line, severity}) => ({line, severity})),
                     [{line: first, severity: 'error'}, {line: second, severity: 'warning'}]);
});

test('loader errors mark the line they name with the loader message', () => {
    const fileLines = lines(shipped);
    const strayEnd = beginIndex(fileLines, 'vertexShader_PhongPhong') - 1;
    const withStrayEnd = [...fileLines.slice(0, strayEnd), '#endglsl', ...fileLines.slice(strayEnd)];
    const unclosed = shipped.slice(0, shipped.lastIndexOf('#endglsl')).replace(/\n+$/, '');
    const cases = [
        {name: 'end line outside a block', text: withStrayEnd.join('\n'), reported: strayEnd + 1,
         message: 'Unexpected #endglsl encountered.', marked: strayEnd + 1},
        // At the end of the file the loader names the line after the last;
        // the mark goes on the last line, which the editor has.
        {name: 'end of file inside a block', text: unclosed,
         reported: lines(unclosed).length + 1,
         message: 'Unexpected EOF encountered, missing #endglsl.', marked: lines(unclosed).length},
    ];
    for (const c of cases) {
        const output = loaderFailure(c.message, c.reported);
        const {marks} = mapBuildOutput(c.text, output);
        assert.deepEqual(marks, [{line: c.marked, severity: 'error', message: output[0]}], c.name);
    }
});

test('a link failure marks the begin lines of that program\'s blocks', () => {
    const fileLines = lines(shipped);
    const beginsOf = (names) => [...new Set(names)].map((name) => beginIndex(fileLines, name) + 1)
                                    .sort((a, b) => a - b);
    const gouraudBegins = beginsOf([...gouraudVertex, ...gouraudFragment]);
    const phongBegins = beginsOf([...phongVertex, ...phongFragment]);
    const linkLog = ['ERROR: Shader program link failed!', 'FRAGMENT varying b does not match any VERTEX varying', ''];
    const gouraudCompile = compileFailure([logForms.angle(1, 'x')], gouraudFragment);
    const cases = [
        // Only one program fails to link: the demo says which one it built.
        {name: 'Gouraud, told by the demo', output: linkLog, rebuilt: {Gouraud: false, Phong: true},
         begins: gouraudBegins},
        {name: 'Phong, told by the demo', output: linkLog, rebuilt: {Gouraud: true, Phong: false},
         begins: phongBegins},
        {name: 'Gouraud, untold', output: linkLog, rebuilt: undefined, begins: gouraudBegins},
        // Otherwise the order of the messages tells.
        {name: 'both, in order', output: [...linkLog, ...linkLog], rebuilt: undefined,
         begins: [...new Set([...gouraudBegins, ...phongBegins])].sort((a, b) => a - b)},
        {name: 'Phong after the Gouraud program\'s message', output: [...gouraudCompile, notValid, ...linkLog],
         rebuilt: undefined, begins: [...new Set([...phongBegins,
             fileLineOf(fileLines, 'fragmentShader_PhongGouraud', '#version')])].sort((a, b) => a - b)},
    ];
    for (const c of cases) {
        const {marks} = mapBuildOutput(shipped, c.output, c.rebuilt);
        assert.deepEqual(marks.map((mark) => mark.line), c.begins, c.name);
    }
    const {marks} = mapBuildOutput(shipped, linkLog, {Gouraud: true, Phong: false});
    assert.match(marks[0].message, /Phong program[\s\S]*does not match/);

    // A driver log without a final line feed leaves no empty line after
    // it: the demo's next message ends it, and is read as such.
    const unended = ['ERROR: Shader program link failed!', 'varying mismatch', notValid];
    const gouraudThenPhong = mapBuildOutput(shipped, unended);
    assert.deepEqual(gouraudThenPhong.marks.map((mark) => mark.line), gouraudBegins);
    assert.doesNotMatch(gouraudThenPhong.marks[0].message, /not valid/);
});

test('a log line past the end of the joined text marks the last block\'s end line', () => {
    const fileLines = lines(shipped);
    const total = phongFragment.reduce((n, name) => n + blockText(fileLines, name).length, 0);
    const endLine = fileLines.indexOf('#endglsl', beginIndex(fileLines, 'applyTextureMap')) + 1;
    const output = compileFailure([logForms.mesa(total + 1, 'unexpected end of file')], phongFragment);
    assert.deepEqual(mapBuildOutput(shipped, output).marks.map((mark) => mark.line), [endLine]);
});

test('messages that name no line are kept apart', () => {
    const output = ["GlShaderMgr::CompileShader: No shader with name 'calcPhongLighting'.", notValid,
                    'Vantrel: Likely error in layout with shaders.'];
    const {marks, general} = mapBuildOutput(shipped, output);
    assert.deepEqual(marks, []);
    assert.deepEqual(general, [output[0], output[2]]);
});

test('blocks are read with the loader\'s rules', () => {
    const cases = [
        {name: 'CRLF ends', text: '#beginglsl vertexshader a\r\nx\r\ny\r\n#endglsl\r\n',
         blocks: [['a', 1, 2]]},
        {name: 'a lone CR stays inside its line', text: 'x\ry\n#beginglsl codeblock a\nx\ry\n#endglsl\n',
         blocks: [['a', 2, 1]]},
        {name: 'indented, longer markers and capitals', text:
             '  #beginglslX CodeBlock a extra\n\n\n#endglslY\n#BEGINGLSL codeblock b\n',
         blocks: [['a', 1, 2]]},
        {name: 'stops at a duplicated name', text:
             '#beginglsl codeblock a\n#endglsl\n#beginglsl codeblock a\n#endglsl\n#beginglsl codeblock b\n#endglsl\n',
         blocks: [['a', 1, 0]]},
        {name: 'stops at an invalid type word', text:
             '#beginglsl shader a\n#endglsl\n#beginglsl codeblock b\n#endglsl\n', blocks: []},
        {name: 'stops at a begin line inside a block', text:
             '#beginglsl codeblock a\nx\n#beginglsl codeblock b\n#endglsl\n', blocks: [['a', 1, 1]]},
        {name: 'keeps an unfinished block', text: '#beginglsl codeblock a\nx\ny', blocks: [['a', 1, 2]]},
    ];
    for (const c of cases) {
        const found = scanBlocks(c.text).map((block) => [block.name, block.beginLine, block.textLines]);
        assert.deepEqual(found, c.blocks, c.name);
    }
});

test('joined lines map through each block in list order', () => {
    const blocks = scanBlocks('#beginglsl vertexshader v\n1\n2\n#endglsl\n\n#beginglsl codeblock c\n3\n#endglsl\n');
    const cases = [[1, 2], [2, 3], [3, 7], [4, 8], [0, 2]];
    for (const [joined, file] of cases) {
        assert.equal(mapJoinedLine(blocks, ['v', 'c'], joined), file, `line ${joined}`);
    }
    assert.equal(mapJoinedLine(blocks, ['c', 'v'], 1), 7, 'the list order, not the file order');
    assert.equal(mapJoinedLine(blocks, ['v', 'missing'], 1), null);
});
