// A page started on a file that builds no program: after start-up's compile
// logs and set-up's GL error lines the console panel stays as it is however
// many frames are drawn, so the logs that say what to fix stay in view; a
// mended file, the one served, draws the scene again.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';
import {consoleText, framesDrawn, openDemo, waitForConsole,
        waitForNewFrames} from '../support/demo-page.mjs';
import {useBrowserSession} from '../support/session.mjs';

const session = useBrowserSession();
const shipped = fs.readFileSync(
    path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'data', 'Vantrel.glsl'),
    'utf8');

// A line that does not compile at the top of calcPhongLighting, which both
// programs compile: neither builds.
function brokenInSharedBlock() {
    const begin = '#beginglsl codeblock calcPhongLighting\n';
    assert.ok(shipped.includes(begin), 'the shipped file has no calcPhongLighting block');
    return shipped.replace(begin, begin + 'this is not GLSL;\n');
}

test('no program: 300 frames add nothing to the console panel', async () => {
    const url = await session.serve({'Vantrel.glsl': brokenInSharedBlock()});
    const demo = await openDemo(session.context, url, {pinPhase: null});
    await waitForConsole(demo, '   Above errors from compiling: fragmentShader_PhongPhong, ' +
                               'calcPhongLighting, applyTextureMap.');
    await waitForNewFrames(demo, 2);
    const afterStartUp = await consoleText(demo);
    assert.doesNotMatch(afterStartUp, /reloaded/);
    const start = await framesDrawn(demo);
    await waitForNewFrames(demo, 300);
    assert.ok(await framesDrawn(demo) >= start + 300);
    assert.equal(await consoleText(demo), afterStartUp);
    assert.deepEqual(demo.problems, []);
    await demo.page.close();
});
