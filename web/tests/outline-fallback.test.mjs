// Outlines without the WEBGL_polygon_mode extension (turned off for this
// page only): GL_LINES of the triangles' edges, with back faces left out
// while culling is on, give the pictures the extension gives.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {canvasPicture, consoleText, openDemo, pressKeys} from '../support/demo-page.mjs';
import {agreement, outlineAgreement} from '../support/images.mjs';
import {useBrowserSession} from '../support/session.mjs';
import {assertFilledAgree, assertOutlinesAgree, outlineThreshold} from '../support/thresholds.mjs';

const session = useBrowserSession();
const times = (key, n) => Array(n).fill(key);

const cases = [
    {name: 'start (outlines, culled)', keys: [], outlines: true},
    {name: 'W (filled)', keys: ['w'], outlines: false},
    {name: 'W C (filled, no culling)', keys: ['w', 'c'], outlines: false},
    {name: 'W W (outlines again)', keys: ['w', 'w'], outlines: true},
    {name: 'C (outlines, no culling)', keys: ['c'], outlines: true},
    {name: 'arrows (turned view)', keys: [...times('ArrowRight', 40), ...times('ArrowDown', 60)],
     outlines: true},
    {name: 'Shift+M x 6 (finer outlines)', keys: times('Shift+M', 6), outlines: true},
];

async function pictureAfter(keys, withoutPolygonMode) {
    const demo = await openDemo(session.context, session.url, {withoutPolygonMode});
    await pressKeys(demo, keys);
    const picture = await canvasPicture(demo);
    assert.deepEqual(demo.problems, []);
    // Nothing on the console after the start-up text: no GL error, no
    // warning of emscripten's GL layer.
    assert.match(await consoleText(demo), /Press ESCAPE to exit\.\n$/);
    await demo.page.close();
    return picture;
}

for (const c of cases) {
    test(`fallback picture: ${c.name}`, async () => {
        const fallback = await pictureAfter(c.keys, true);
        const extension = await pictureAfter(c.keys, false);
        (c.outlines ? assertOutlinesAgree : assertFilledAgree)(fallback, extension, c.name);
    });
}

// Guards the comparison itself: the fallback with culling on must not look
// like outlines with culling off.
test('fallback: culling on and off give different outlines', async () => {
    const culled = await pictureAfter([], true);
    const unculled = await pictureAfter(['c'], true);
    const matched = outlineAgreement(culled, unculled, 8);
    assert.ok(matched < outlineThreshold, `culled and unculled outlines match ${matched}`);
    assert.ok(agreement(culled, unculled).litPixels > 0);
});
