// The presets in the page: one button per preset the demo defines, beside
// the picture; Lit gives the picture of W, P and Shift+M to 40 within
// 1/255; a key's text shows over the picture and goes again.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {canvasPicture, openDemo, pressKeys, waitForNewFrames} from '../support/demo-page.mjs';
import {largestDifference} from '../support/images.mjs';
import {useBrowserSession} from '../support/session.mjs';

const session = useBrowserSession();

test('the presets are buttons beside the picture, and Lit is W, P and Shift+M to 40', async () => {
    const byKeys = await openDemo(session.context, session.url);
    await pressKeys(byKeys, ['w', 'p', ...Array(36).fill('Shift+M')]);
    const keysPicture = await canvasPicture(byKeys);
    await byKeys.page.close();

    const demo = await openDemo(session.context, session.url);
    const names = await demo.page.$$eval('#presets button', (buttons) =>
        buttons.map((b) => b.textContent));
    assert.deepEqual(names.slice(0, 5),
                     ['Start', 'Lit', 'Diffuse only', 'Specular only', 'Spotlight alone']);
    const start = await canvasPicture(demo);
    await demo.page.click('#presets button[data-preset="Lit"]');
    await waitForNewFrames(demo);
    const lit = await canvasPicture(demo);
    assert.ok(largestDifference(lit, start) > 1, 'Lit changed nothing');
    assert.ok(largestDifference(lit, keysPicture) <= 1, 'Lit is not the picture of W, P, Shift+M');
    await demo.page.click('#presets button[data-preset="Start"]');
    await waitForNewFrames(demo);
    assert.ok(largestDifference(await canvasPicture(demo), start) <= 1, 'Start is not the start');
    assert.equal(await demo.page.textContent('.presets-refused'), '');
    assert.deepEqual(demo.problems, []);
    await demo.page.close();
});

test('the overlay says what a key changed, then goes back', async () => {
    const demo = await openDemo(session.context, session.url);
    await demo.page.focus('#canvas');
    await pressKeys(demo, ['p']);
    assert.equal(await demo.page.textContent('#canvas-overlay'), 'Phong');
    await pressKeys(demo, ['w']);
    assert.equal(await demo.page.textContent('#canvas-overlay'), 'filled');
    await pressKeys(demo, ['s']);
    assert.equal(await demo.page.textContent('#canvas-overlay'), 'specular off');
    await demo.page.waitForFunction(
        () => document.getElementById('canvas-overlay').textContent === '', null, {timeout: 10000});
    await demo.page.close();
});
