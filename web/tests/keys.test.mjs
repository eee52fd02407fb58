// Every key of the key table acts in the page as on the desktop: the
// picture after the keys agrees with glintara_shot's after the same keys.
// Keys the demo does not use change nothing, holding a key repeats it, the
// arrows do not scroll the page, R stops the animation and Escape stops the
// demo.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {canvasPicture, consoleText, framesDrawn, openDemo, pressKeys, waitForConsole,
        waitForNewFrames} from '../support/demo-page.mjs';
import {differingPixels} from '../support/images.mjs';
import {desktopPicture} from '../support/shot.mjs';
import {useBrowserSession} from '../support/session.mjs';
import {assertFilledAgree, assertOutlinesAgree} from '../support/thresholds.mjs';

const session = useBrowserSession();
const times = (key, n) => Array(n).fill(key);

// Filled pictures unless `outlines`; web keys in Playwright's names,
// desktop keys as glintara_shot reads them.
const keyCases = [
    {key: 'A', web: ['w', 'a'], desktop: 'w a'},
    {key: 'D', web: ['w', 'd'], desktop: 'w d'},
    {key: 'E', web: ['w', 'e'], desktop: 'w e'},
    {key: 'S', web: ['w', 's'], desktop: 'w s'},
    {key: 'F', web: ['w', 'p', 'f'], desktop: 'w p f'},
    {key: 'V', web: ['w', 'p', 'v'], desktop: 'w p v'},
    {key: 'P twice', web: ['w', 'p', 'p'], desktop: 'w p p'},
    {key: 'Shift+H then H', web: ['w', 'p', 'Shift+H', 'h'], desktop: 'w p H h'},
    {key: '1', web: ['w', '1'], desktop: 'w 1'},
    {key: '2', web: ['w', '2'], desktop: 'w 2'},
    {key: '3', web: ['w', '3'], desktop: 'w 3'},
    {key: '4 (spotlight)', web: ['w', '4'], desktop: 'w 4'},
    {key: 'C (filled)', web: ['w', 'c'], desktop: 'w c'},
    {key: 'C twice', web: ['c', 'c'], desktop: 'c c', outlines: true},
    {key: 'W twice', web: ['w', 'w'], desktop: 'w w', outlines: true},
    {key: 'M', web: ['m'], desktop: 'm', outlines: true},
    {key: 'Shift+M x 3 then M', web: [...times('Shift+M', 3), 'm'], desktop: 'M*3 m', outlines: true},
    {key: 'Shift+X x 16 (faster)', web: ['w', ...times('Shift+X', 16)], desktop: 'w X*16'},
    {key: 'X (slower)', web: ['w', ...times('Shift+X', 16), ...times('x', 4)], desktop: 'w X*16 x*4'},
    {key: 'R', web: ['w', 'r'], desktop: 'w r'},
    {key: 'Left and Down', web: [...times('ArrowLeft', 30), ...times('ArrowDown', 20)],
     desktop: 'Left*30 Down*20', outlines: true},
];

for (const c of keyCases) {
    test(`key ${c.key} acts as on the desktop`, async () => {
        const demo = await openDemo(session.context, session.url);
        await pressKeys(demo, c.web);
        const web = await canvasPicture(demo);
        (c.outlines ? assertOutlinesAgree : assertFilledAgree)(web, desktopPicture(c.desktop), c.key);
        assert.deepEqual(demo.problems, []);
        await demo.page.close();
    });
}

test('keys the demo does not use change nothing', async () => {
    const demo = await openDemo(session.context, session.url);
    const before = await canvasPicture(demo);
    await pressKeys(demo, ['q', 'z', '5', '0', 'F2', 'Shift+B', 'Tab', 'Backspace']);
    assert.equal(differingPixels(before, await canvasPicture(demo), 0), 0);
    assert.match(await consoleText(demo), /Press ESCAPE to exit\.\n$/);
    await demo.page.close();
});

test('holding Right turns the view through key repeat', async () => {
    const demo = await openDemo(session.context, session.url);
    // One press, then auto-repeats (the browser's repeat flag set), then
    // the release: 25 steps.
    for (let i = 0; i < 25; i++) {
        await demo.page.keyboard.down('ArrowRight');
    }
    await demo.page.keyboard.up('ArrowRight');
    await waitForNewFrames(demo);
    assertOutlinesAgree(await canvasPicture(demo), desktopPicture('Right*25'), 'Right held for 25 steps');
    await demo.page.close();
});

test('the arrows and the other keys do not scroll the page', async () => {
    const demo = await openDemo(session.context, session.url);
    await demo.page.setViewportSize({width: 900, height: 400});
    await pressKeys(demo, [...times('ArrowDown', 10), ...times('ArrowRight', 10), 'w', 'm']);
    const scrolled = await demo.page.evaluate(() => [window.scrollX, window.scrollY]);
    assert.deepEqual(scrolled, [0, 0]);
    await demo.page.close();
});

test('R stops and restarts the animation', async () => {
    const demo = await openDemo(session.context, session.url, {pinPhase: null});
    await pressKeys(demo, ['w', ...times('Shift+X', 10)]);  // a visible step per frame
    const running1 = await canvasPicture(demo);
    await waitForNewFrames(demo, 3);
    const running2 = await canvasPicture(demo);
    assert.ok(differingPixels(running1, running2) > 0, 'the animation does not run');
    await pressKeys(demo, ['r']);
    const stopped1 = await canvasPicture(demo);
    await waitForNewFrames(demo, 3);
    assert.equal(differingPixels(stopped1, await canvasPicture(demo), 0), 0);
    await pressKeys(demo, ['r']);
    const restarted = await canvasPicture(demo);
    await waitForNewFrames(demo, 3);
    assert.ok(differingPixels(restarted, await canvasPicture(demo)) > 0, 'R does not restart');
    await demo.page.close();
});

test('Escape stops the drawing and says so in the panel', async () => {
    const demo = await openDemo(session.context, session.url);
    await demo.page.keyboard.press('Escape');
    await waitForConsole(demo, 'The demo has stopped (Escape). Reload the page to start again.\n');
    const stoppedAt = await framesDrawn(demo);
    const picture = await canvasPicture(demo);
    await demo.page.keyboard.press('w');
    // Ten display refreshes, each of which would have drawn a frame.
    await demo.page.evaluate(() => new Promise((done) => {
        let left = 10;
        const next = () => (--left === 0 ? done() : requestAnimationFrame(next));
        requestAnimationFrame(next);
    }));
    assert.equal(await framesDrawn(demo), stoppedAt);
    assert.equal(differingPixels(picture, await canvasPicture(demo), 0), 0);
    const text = await consoleText(demo);
    assert.match(text, /Press ESCAPE to exit\.\nThe demo has stopped \(Escape\)\. Reload the page to start again\.\n$/);
    assert.deepEqual(demo.problems, []);
    await demo.page.close();
});
