// Broken shader files served beside the page: the panel shows the demo's
// own lines as the desktop prints them, with the browser's compile and link
// logs inside, no exception escapes into the page, and the page keeps
// drawing with whatever program could be built.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {test} from 'node:test';
import {canvasPicture, consoleText, openDemo, pressKeys, waitForConsole,
        waitForNewFrames} from '../support/demo-page.mjs';
import {differingPixels} from '../support/images.mjs';
import {useBrowserSession} from '../support/session.mjs';

const session = useBrowserSession();
const shipped = fs.readFileSync(
    path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'data', 'Vantrel.glsl'),
    'utf8');

// The shipped file with `line` inserted as line 3 of block `block` (after
// its version line and the blank line that follows it).
function withLineInBlock(block, line) {
    const lines = shipped.split('\n');
    const begin = lines.findIndex((l) => l.startsWith('#beginglsl') && l.trim().endsWith(' ' + block));
    assert.ok(begin >= 0, `no block ${block}`);
    lines.splice(begin + 3, 0, line);
    return lines.join('\n');
}

function replaced(from, to) {
    assert.ok(shipped.includes(from), `the shipped file has no "${from}"`);
    return shipped.replace(from, to);
}

const notCompiled = 'ERROR: Shader is not valid or did not compile. ';

// expect: the lines, in this order, that the panel must show (a RegExp
// stands for a line of the browser's own log). keys: what makes the
// program that was built the one in use before W is tried. nothingLit:
// no program can draw. Without the Gouraud program the uniform blocks'
// layout is taken from the Phong program, which then draws lit.
const cases = [
    {name: 'missing file', file: null, keys: [], nothingLit: true, expect: [
        'GlShaderMgr::LoadShaderSource: Failed to open shader source file Vantrel.glsl.',
        "GlShaderMgr::CompileShader: No shader with name 'vertexShader_PhongGouraud'.",
        "GlShaderMgr::CompileShader: No shader with name 'fragmentShader_PhongGouraud'.",
        notCompiled,
        "GlShaderMgr::CompileShader: No shader with name 'vertexShader_PhongPhong'.",
        "GlShaderMgr::CompileShader: No shader with name 'fragmentShader_PhongPhong'.",
        notCompiled]},
    ...[['vertexShader_PhongGouraud', 'calcPhongLighting', true],
        ['fragmentShader_PhongGouraud', 'applyTextureMap', true],
        ['vertexShader_PhongPhong', null, false],
        ['fragmentShader_PhongPhong', 'calcPhongLighting, applyTextureMap', false]]
        .map(([block, rest, gouraudBroken]) => ({
            name: `syntax error in ${block}`, keys: gouraudBroken ? ['p'] : [],
            nothingLit: false,
            file: withLineInBlock(block, 'this is not GLSL;'),
            expect: ['ERROR::Shader compilation failed!',
                     // The error is on the block's own line 3.
                     /^ERROR: 0:3: /,
                     `   Above errors from compiling: ${block}${rest ? ', ' + rest : ''}.`,
                     notCompiled]})),
    {name: 'loader error (unknown block type)', keys: ['p'], nothingLit: true,
     file: replaced('#beginglsl vertexshader vertexShader_PhongGouraud',
                    '#beginglsl vertexshaders vertexShader_PhongGouraud'),
     expect: ["GlShaderMgr::AllocateShdrInfo: Invalid shader type name `vertexshaders'.",
              '     Error on line 41 of Vantrel.glsl.',
              "GlShaderMgr::CompileShader: No shader with name 'vertexShader_PhongGouraud'.",
              notCompiled]},
    {name: 'link failure (a varying interpolated differently)', keys: [],
     // GLSL ES links only when both sides of a varying agree on interpolation.
     file: replaced('out vec3 eyeNormal;', 'flat out vec3 eyeNormal;'),
     expect: ['ERROR: Shader program link failed!', /\S/]},
];

function assertLinesInOrder(text, expected, what) {
    const lines = text.split('\n');
    let at = 0;
    for (const want of expected) {
        const found = lines.findIndex((line, i) =>
            i >= at && (want instanceof RegExp ? want.test(line) : line === want));
        assert.ok(found >= 0, `${what}: no line ${want} after line ${at} in:\n${text}`);
        at = found + 1;
    }
}

for (const c of cases) {
    test(`shader file: ${c.name}`, async () => {
        const url = await session.serve({'Vantrel.glsl': c.file});
        const demo = await openDemo(session.context, url);
        const last = c.expect[c.expect.length - 1];
        if (typeof last === 'string') await waitForConsole(demo, last);
        const text = await consoleText(demo);
        assertLinesInOrder(text, ['Press ESCAPE to exit.', ...c.expect], c.name);
        assert.deepEqual(demo.problems, []);

        // The page keeps running: frames go on, and W still changes the
        // picture wherever a program could be built.
        await pressKeys(demo, c.keys);
        const before = await canvasPicture(demo);
        await pressKeys(demo, ['w']);
        await waitForNewFrames(demo);
        const changed = differingPixels(before, await canvasPicture(demo));
        if (c.nothingLit) {
            assert.equal(changed, 0);
        } else {
            assert.ok(changed > 1000, `W changed only ${changed} pixels`);
        }
        assert.deepEqual(demo.problems, []);
        await demo.page.close();
    });
}
