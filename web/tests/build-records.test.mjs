// What the page makes of a build's records: the console's record lines
// styled as their records' errors or warnings (the Vantrel.glsl:LINE form
// included) and no other line; one problem entry per place, naming every
// program that reports it, as many as the status counts; and a file that
// builds no program drawn as nothing, its status saying so.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {canvasPicture, openDemo, pressKeys} from '../support/demo-page.mjs';
import {deadlineMs, editLine, lineInBlock, served} from '../support/editor-page.mjs';
import {useBrowserSession} from '../support/session.mjs';

const session = useBrowserSession();

const phongFragmentLine = 'fragColor = applyTextureMap(vec4(color';
// A missing ';' in the block both programs compile.
const sharedStatement = 'float nDotL = dot(n, l);';
const sharedBlockBroken = served.replace(sharedStatement, sharedStatement.slice(0, -1));
// The driver reports a constant division by zero as a warning, beside the
// error that makes the compile fail.
const warningAndError = ' float dz = 1.0 / 0.0; oops;';

function withChange(text, from, to) {
    const changed = text.replace(from, to);
    assert.notEqual(changed, text, `"${from}" is not in the text`);
    return changed;
}

// Console lines as shown: their text and the build style they carry.
function consoleLines(demo) {
    return demo.page.evaluate(() => [...document.querySelectorAll('#console span')].map((span) => {
        const style = ['build-error', 'build-warning'].find((name) => span.classList.contains(name));
        return {text: span.textContent.replace(/\n$/, ''), style: style ?? null};
    }));
}

// The style each line should carry, read off its text: the lines of a
// failed compile, from its headline to the link's word that follows, are
// its records' lines, warnings where the driver or the file line says so.
function expectedStyles(lines) {
    let inFailedBuild = false;
    return lines.map(({text}) => {
        if (text === 'ERROR::Shader compilation failed!') {
            inFailedBuild = true;
        }
        const style = !inFailedBuild ? null
            : /^(WARNING: |Vantrel\.glsl:\d+: warning: )/.test(text) ? 'build-warning' : 'build-error';
        if (text.startsWith('ERROR: Shader is not valid or did not compile.')) {
            inFailedBuild = false;
        }
        return {text, style};
    });
}

function problemsShown(demo) {
    return demo.page.evaluate(() => ({
        entries: [...document.querySelectorAll('#editor-problems button')].map((b) => b.textContent),
        general: [...document.querySelectorAll('#editor-general li')].map((li) => li.textContent),
        status: document.getElementById('editor-status').textContent,
    }));
}

async function openBuilt(url) {
    const demo = await openDemo(session.context, url);
    await demo.page.waitForFunction(() => document.getElementById('editor-status').textContent !== '',
                                    null, {timeout: deadlineMs});
    return demo;
}

const problems = (n) => `${n} problem${n === 1 ? '' : 's'}`;

test('record lines are styled as their records say, the file-line form included, and no other line', async () => {
    const demo = await openBuilt(session.url);
    const startLines = (await consoleLines(demo)).length;
    const line = lineInBlock('fragmentShader_PhongPhong', phongFragmentLine);
    await editLine(demo, line, [{text: warningAndError}]);
    const broken = await consoleLines(demo);
    assert.deepEqual(broken, expectedStyles(broken));
    const fileLines = broken.slice(startLines).filter((l) => l.text.startsWith(`Vantrel.glsl:${line}: `));
    assert.deepEqual(fileLines.map((l) => l.style), ['build-warning', 'build-error'],
                     JSON.stringify(fileLines));

    // Fixed again: the build's reload line is no record's line, and the
    // lines of the failed build keep their styles.
    await editLine(demo, line, Array(warningAndError.length).fill('Backspace'));
    const fixed = await consoleLines(demo);
    const {reload} = await demo.page.evaluate((page) => page.latestBuild(), demo.pageModule);
    assert.ok(reload, 'the fixing rebuild has no reload line');
    assert.deepEqual(fixed.slice(broken.length), [{text: reload, style: null}]);
    assert.deepEqual(fixed.slice(0, broken.length), broken);
    assert.deepEqual(demo.problems, []);
    await demo.page.close();
});

test('a shared block\'s error is one problem naming both programs, and the status counts the entries', async () => {
    const demo = await openBuilt(await session.serve({'Vantrel.glsl': sharedBlockBroken}));
    const shown = await problemsShown(demo);
    // The driver names the token after the missing ';': the next line's.
    const line = lineInBlock('calcPhongLighting', 'float nDotL = dot(n, l)') + 1;
    assert.deepEqual(shown, {
        entries: [`line ${line} (Gouraud and Phong programs): 'if' : syntax error`],
        general: [],
        status: 'No program built: 1 problem',
    });
    assert.deepEqual(demo.problems, []);
    await demo.page.close();
});

test('a link failure is one problem that says which program failed to link, and is counted once', async () => {
    // A fragment input that the Phong vertex shader does not write.
    let file = withChange(served, 'flat in float useFresnel;\n\nout vec4 fragColor;',
                          'flat in float useFresnel;\nin vec3 unwritten;\n\nout vec4 fragColor;');
    file = withChange(file, 'applyTextureMap(vec4(color, 1.0)', 'applyTextureMap(vec4(color + unwritten, 1.0)');
    const demo = await openBuilt(await session.serve({'Vantrel.glsl': file}));
    const shown = await problemsShown(demo);
    assert.equal(shown.entries.length, 1, JSON.stringify(shown));
    assert.match(shown.entries[0], /^lines [\d, ]+: Link of the Phong program failed:\n.*unwritten/);
    assert.deepEqual(shown.general, []);
    assert.equal(shown.status, 'Built. 1 problem: see the marked lines.');
    assert.deepEqual(demo.problems, []);
    await demo.page.close();
});

// Every pixel of the canvas's picture that is not the clear colour, black.
function unclearedPixels(picture) {
    let count = 0;
    for (let i = 0; i < picture.data.length; i += 4) {
        if (picture.data[i] !== 0 || picture.data[i + 1] !== 0 || picture.data[i + 2] !== 0) {
            count++;
        }
    }
    return count;
}

test('a file that builds no program at start-up draws the clear colour only, outlined or filled', async () => {
    // Gouraud fails on the shared block, Phong on it and on its own block:
    // two problems in three records.
    const file = withChange(sharedBlockBroken, phongFragmentLine, 'oops; ' + phongFragmentLine);
    const demo = await openBuilt(await session.serve({'Vantrel.glsl': file}));
    const shown = await problemsShown(demo);
    assert.equal(shown.entries.length, 2, JSON.stringify(shown));
    assert.equal(shown.status, `No program built: ${problems(2)}`);
    assert.equal(unclearedPixels(await canvasPicture(demo)), 0, 'outlines are drawn');
    await pressKeys(demo, ['w']);
    assert.equal(unclearedPixels(await canvasPicture(demo)), 0, 'the filled scene is drawn');
    assert.deepEqual(demo.problems, []);
    await demo.page.close();
});
