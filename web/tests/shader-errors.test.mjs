// The editor's marks from a build's records (the JSON the demo exports):
// one mark per file line whatever the number of records on it, the worst
// severity, each text once, lineless records in the general list, a link
// record named for its program, lines clamped to the editor's text.
import {test} from 'node:test';
import assert from 'node:assert/strict';

import {problemCount} from '../page/build-records.mjs';
import {marksOfBuild, problemEntries, recordText} from '../editor/shader-errors.mjs';

function record(fields) {
    return {severity: 'error', stage: 'compile', program: 'Phong', block: 'calcPhongLighting',
            line: null, column: null, message: 'm', stream: 'stdout', marks: [], log: 0,
            summary: false, ...fields};
}

function build(records, omitted = 0) {
    return {build: 2, file: 'Vantrel.glsl', records, logs: [], omitted,
            programs: {gouraud: true, phong: true}, rebuilt: {gouraud: true, phong: true}};
}

test('records become marks by line and lineless ones general problems', () => {
    const cases = [
        {name: 'nothing', records: [], marks: [], general: []},
        {name: 'one located error',
         records: [record({line: 40, marks: [40], message: "'oops' : syntax error"})],
         marks: [{line: 40, severity: 'error', message: "'oops' : syntax error"}], general: []},
        // A shared block compiled by both programs: two records, one line.
        {name: 'the same message twice on one line',
         records: [record({program: 'Gouraud', line: 12, marks: [12], message: 'x'}),
                   record({program: 'Phong', line: 12, marks: [12], message: 'x'})],
         marks: [{line: 12, severity: 'error', message: 'x'}], general: []},
        {name: 'a warning and an error on one line: an error with both texts',
         records: [record({severity: 'warning', line: 7, marks: [7], message: 'w'}),
                   record({line: 7, marks: [7], message: 'e'})],
         marks: [{line: 7, severity: 'error', message: 'w\ne'}], general: []},
        {name: 'a warning alone stays a warning, in line order',
         records: [record({line: 30, marks: [30], message: 'b'}),
                   record({severity: 'warning', line: 3, marks: [3], message: 'a'})],
         marks: [{line: 3, severity: 'warning', message: 'a'},
                 {line: 30, severity: 'error', message: 'b'}], general: []},
        {name: 'a loader error',
         records: [record({stage: 'load', program: null, block: null, line: 9, marks: [9], log: null,
                           stream: 'stderr', message: 'GlShaderMgr::LoadShaderSource: x'})],
         marks: [{line: 9, severity: 'error', message: 'GlShaderMgr::LoadShaderSource: x'}],
         general: []},
        {name: 'lineless records, each text once',
         records: [record({stage: 'layout', program: null, block: null, log: null, message: 'L'}),
                   record({stage: 'load', program: null, block: null, log: null, message: 'N'}),
                   record({stage: 'load', program: null, block: null, log: null, message: 'N'})],
         marks: [], general: ['L', 'N']},
        // A log's headline and a line that follows from another record say
        // nothing the entries do not.
        {name: 'summaries are neither marks nor general problems',
         records: [record({message: 'ERROR::Shader compilation failed!', summary: true}),
                   record({line: 5, marks: [5], message: 'e'}),
                   record({stage: 'link', message: 'did not compile', summary: true})],
         marks: [{line: 5, severity: 'error', message: 'e'}], general: []},
    ];
    for (const c of cases) {
        const marks = marksOfBuild(build(c.records), 100);
        assert.deepEqual(marks, {marks: c.marks, general: c.general}, c.name);
    }
});

test('a link record marks every line it names, with its program in the text', () => {
    const link = record({stage: 'link', line: null, marks: [120, 40, 300], message: 'varyings differ'});
    const {marks, general} = marksOfBuild(build([link]), 400);
    assert.deepEqual(marks.map((mark) => mark.line), [40, 120, 300]);
    for (const mark of marks) {
        assert.equal(mark.message, 'Link of the Phong program failed:\nvaryings differ');
    }
    assert.deepEqual(general, []);
    assert.equal(recordText(record({stage: 'link', program: 'Gouraud', message: ''})),
                 'Link of the Gouraud program failed.');
    assert.equal(recordText(record({stage: 'link', program: 'Gouraud', severity: 'warning',
                                    message: 'w'})), 'Link of the Gouraud program warned:\nw');
});

test('lines outside the editor\'s text are marked on its first or last line', () => {
    // The loader names the line after the last at an unfinished block.
    const records = [record({stage: 'load', program: null, line: 51, marks: [51], message: 'eof'}),
                     record({line: 0, marks: [0], message: 'zero'})];
    assert.deepEqual(marksOfBuild(build(records), 50).marks.map((mark) => mark.line), [1, 50]);
    assert.deepEqual(marksOfBuild(build(records), 0).marks.map((mark) => mark.line), [1]);
});

test('records left out of the build are counted in the general list', () => {
    const {general} = marksOfBuild(build([record({line: 2, marks: [2]})], 25), 10);
    assert.deepEqual(general, ['25 more problems are not listed (see the console).']);
});

// One entry per place: a shared block's error reported by both programs is
// one entry naming both; a log's headline (summary) is none; an empty link
// log keeps its "Link of the ... program failed" text; and the count the
// status shows is the number of entries.
test('problem entries are one per place, name both programs, and agree with the count', () => {
    const shared = {severity: 'error', stage: 'compile', block: 'calcPhongLighting', line: 329,
                    column: null, message: "'if' : syntax error", stream: 'stdout', marks: [329],
                    log: 0, summary: false};
    const build = {
        build: 2, file: 'Vantrel.glsl', omitted: 0, logs: [],
        records: [
            {...shared, program: 'Gouraud', message: 'ERROR::Shader compilation failed!',
             marks: [], summary: true},
            {...shared, program: 'Gouraud'},
            {...shared, program: 'Phong'},
            {...shared, program: 'Phong', stage: 'link', message: 'ERROR: Shader program link failed!',
             marks: [40, 120], log: 1, summary: true},
            {...shared, program: 'Phong', stage: 'link', message: '', marks: [40, 120], log: 2},
        ],
    };
    const entries = problemEntries(build, 400);
    assert.deepEqual(entries.map((e) => e.text), [
        "line 329 (Gouraud and Phong programs): 'if' : syntax error",
        'lines 40, 120: Link of the Phong program failed.',
    ]);
    assert.equal(problemCount(build), entries.length);
});
