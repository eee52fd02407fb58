// Where the demo's shader messages point in Vantrel.glsl: reads the console
// lines of one build (start-up or rebuild) and turns the loader's,
// compiler's and linker's messages into marks on lines of the whole file.
//
// The loader names a line of the whole file. A driver's compile log counts
// lines through the joined text of the blocks named in the "Above errors
// from compiling" line that follows it, so a log line is mapped back block
// by block, with the block's begin line found by reading the file with the
// loader's own rules. A link log has no useful line: it marks the begin
// lines of every block of that program. No DOM here: node tests run it.

const whiteSpace = /[ \t\v\f\r\n]+/;
const beginMarker = '#beginglsl';
const endMarker = '#endglsl';
const typeWords = ['vertexshader', 'fragmentshader', 'geometryshader', 'codeblock'];

// The blocks of each shader, as the lighting code compiles them.
export const programs = [
    {
        name: 'Gouraud',
        vertex: ['vertexShader_PhongGouraud', 'calcPhongLighting'],
        fragment: ['fragmentShader_PhongGouraud', 'applyTextureMap'],
    },
    {
        name: 'Phong',
        vertex: ['vertexShader_PhongPhong'],
        fragment: ['fragmentShader_PhongPhong', 'calcPhongLighting', 'applyTextureMap'],
    },
];

function words(line) {
    return line.split(whiteSpace).filter((word) => word.length > 0);
}

// The file's lines as the loader numbers them: split at line feeds only.
export function fileLines(text) {
    const lines = text.split('\n');
    // A final line feed ends the last line; it does not start another.
    if (lines.length > 1 && lines[lines.length - 1] === '') {
        lines.pop();
    }
    return text === '' ? [] : lines;
}

// Reads `text` as the loader does and returns the blocks it registers, in
// file order, each with its 1-based begin line and its number of text
// lines. Reading stops where the loader stops; the blocks read so far stay,
// as they stay in the registry.
export function scanBlocks(text) {
    const blocks = [];
    let current = null;
    const lines = fileLines(text);
    for (let i = 0; i < lines.length; i++) {
        const [first = '', typeWord = '', name = ''] = words(lines[i]);
        if (first.startsWith(beginMarker)) {
            if (current !== null) {
                return blocks;
            }
            // AllocateShdrInfo refuses an unknown type word, then a name
            // already taken; the loader stops there.
            if (!typeWords.includes(typeWord.toLowerCase()) ||
                blocks.some((block) => block.name === name)) {
                return blocks;
            }
            current = {name, type: typeWord.toLowerCase(), beginLine: i + 1, textLines: 0};
            blocks.push(current);
        } else if (first.startsWith(endMarker)) {
            if (current === null) {
                return blocks;
            }
            current = null;
        } else if (current !== null) {
            current.textLines++;
        }
    }
    return blocks;
}

// The whole-file line of line `joinedLine` (1-based) of the source joined
// from the named blocks, or null when no block is known. Line 0 and lines
// past the end (a driver's end of input) go to the first and last block.
export function mapJoinedLine(blocks, names, joinedLine) {
    const named = names.map((name) => blocks.find((block) => block.name === name));
    if (named.length === 0 || named.some((block) => block === undefined)) {
        return null;
    }
    let linesBefore = 0;
    for (const block of named) {
        if (joinedLine <= linesBefore + block.textLines) {
            return block.beginLine + Math.max(joinedLine - linesBefore, 1);
        }
        linesBefore += block.textLines;
    }
    const last = named[named.length - 1];
    return last.beginLine + last.textLines + 1;
}

// A located line of a driver's info log: Mesa writes "0:24(2): error: ...",
// ANGLE (the browsers) "ERROR: 0:24: '...' : ...".
const mesaLogLine = /^\d+:(\d+)\(\d+\): (error|warning): (.*)$/;
const angleLogLine = /^(ERROR|WARNING): \d+:(\d+): (.*)$/;

export function parseLogLine(line) {
    let match = mesaLogLine.exec(line);
    if (match) {
        return {line: Number(match[1]), severity: match[2], message: match[3]};
    }
    match = angleLogLine.exec(line);
    if (match) {
        return {line: Number(match[2]), severity: match[1].toLowerCase(), message: match[3]};
    }
    return null;
}

const compileFailed = 'ERROR::Shader compilation failed!';
const aboveErrors = '   Above errors from compiling: ';
const linkFailed = 'ERROR: Shader program link failed!';
// Every line LinkShaderProgram prints when a program is not made.
const linkLevelMessages = [
    'ERROR: Shader is not valid or did not compile. ',
    'ERROR: Cannot link with two shaders of the same type!',
    'ERROR: Not a shader program! Possibly an allocation error.',
    linkFailed,
];
const locationLine = /^ {5}Error on line (\d+) of (.*)\.$/;

// A line the demo itself prints, never part of a driver's log. A link log
// ends at an empty line when the driver ends it with a line feed, and
// otherwise at the demo's next message.
function isDemoMessage(line) {
    return line === compileFailed || linkLevelMessages.includes(line) ||
        line.startsWith('GlShaderMgr::') || line.startsWith('Vantrel') || locationLine.test(line);
}

function programOfNames(names) {
    return programs.find((program) =>
        [program.vertex, program.fragment].some(
            (list) => list.length === names.length && list.every((name, i) => name === names[i])));
}

// Collects the marks into `marks` (whole-file line -> {severity, messages}),
// so that an error of a block that two compiles share marks its line once.
function addMark(marks, line, severity, message) {
    let mark = marks.get(line);
    if (mark === undefined) {
        mark = {line, severity, messages: []};
        marks.set(line, mark);
    }
    if (severity === 'error') {
        mark.severity = 'error';
    }
    if (!mark.messages.includes(message)) {
        mark.messages.push(message);
    }
}

function markCompileLog(marks, general, blocks, log, names) {
    let located = false;
    for (const logLine of log) {
        const entry = parseLogLine(logLine);
        if (entry === null) {
            continue;
        }
        const line = mapJoinedLine(blocks, names, entry.line);
        if (line !== null) {
            located = true;
            addMark(marks, line, entry.severity, `${entry.severity}: ${entry.message}`);
        }
    }
    if (!located) {
        const typed = blocks.find((block) => block.name === names[0]);
        const text = ['Compile failed (' + names.join(', ') + ')', ...log].join('\n').trim();
        if (typed === undefined) {
            general.push(text);
        } else {
            addMark(marks, typed.beginLine, 'error', text);
        }
    }
}

function markLinkLog(marks, general, blocks, program, log) {
    const text = ['Link of the ' + program.name + ' program failed', ...log].join('\n').trim();
    const begins = [...new Set([...program.vertex, ...program.fragment])]
                       .map((name) => blocks.find((block) => block.name === name))
                       .filter((block) => block !== undefined);
    if (begins.length === 0) {
        general.push(text);
    }
    for (const block of begins) {
        addMark(marks, block.beginLine, 'error', text);
    }
}

// The program a link-level message belongs to. The Gouraud program is
// built first, and each program that does not link prints exactly one such
// message: a message after a Phong compile's message, or after another
// link-level message, is the Phong program's. The first one is the Gouraud
// program's unless `rebuilt` (from the demo: which programs this build put
// in place) says the Gouraud program was built, so its link printed nothing.
function programForLinkMessage(state, rebuilt) {
    if (state.sawPhong || state.linkMessages > 0 || (rebuilt && rebuilt.Gouraud)) {
        return programs[1];
    }
    return programs[0];
}

// Maps the console lines `output` of one build of `text` to marks (with
// `rebuilt`, optional: {Gouraud, Phong}, true for a program this build put
// in place):
// {marks: [{line, severity, message}] by line, general: [message]} where
// general holds the messages that name no line (a missing block, the
// layout warning).
export function mapBuildOutput(text, output, rebuilt) {
    const blocks = scanBlocks(text);
    const marks = new Map();
    const general = [];
    const state = {linkMessages: 0, sawPhong: false};
    const lastLine = Math.max(fileLines(text).length, 1);
    for (let i = 0; i < output.length; i++) {
        const line = output[i];
        const location = locationLine.exec(line);
        if (location && i > 0) {
            const fileLine = Math.min(Number(location[1]), lastLine);
            addMark(marks, fileLine, 'error', output[i - 1]);
        } else if (line === compileFailed) {
            const log = [];
            let j = i + 1;
            while (j < output.length && !output[j].startsWith(aboveErrors)) {
                log.push(output[j]);
                j++;
            }
            if (j === output.length) {
                break;
            }
            const names = output[j].slice(aboveErrors.length).replace(/\.$/, '').split(', ');
            if (programOfNames(names) === programs[1]) {
                state.sawPhong = true;
            }
            markCompileLog(marks, general, blocks, log, names);
            i = j;
        } else if (linkLevelMessages.includes(line)) {
            const program = programForLinkMessage(state, rebuilt);
            state.linkMessages++;
            if (line === linkFailed) {
                const log = [];
                let j = i + 1;
                while (j < output.length && output[j] !== '' && !isDemoMessage(output[j])) {
                    log.push(output[j]);
                    j++;
                }
                markLinkLog(marks, general, blocks, program, log);
                i = j;
            }
            // A program not made because a compile failed is marked by
            // that compile's log already.
        } else if (line.startsWith('GlShaderMgr::CompileShader: ') ||
                   line === 'Vantrel: Likely error in layout with shaders.') {
            general.push(line);
        }
    }
    const list = [...marks.values()]
                     .map((mark) => ({line: mark.line, severity: mark.severity,
                                      message: mark.messages.join('\n')}))
                     .sort((a, b) => a.line - b.line);
    return {marks: list, general};
}
