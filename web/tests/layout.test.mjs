// The page's layout on common screens: from 1200 CSS px wide the picture and
// the editor stand side by side, both wholly in view at the top of the
// page, the editor wide and tall enough to work in; narrower, they stack
// with the picture first, and a phone's page does not scroll sideways.
// The drawing buffer follows the canvas's CSS size wherever it shrinks.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {canvasSize, openDemo} from '../support/demo-page.mjs';
import {useBrowserSession} from '../support/session.mjs';

const session = useBrowserSession();

async function openAt(width, height) {
    const context = await session.browser.browser.newContext({viewport: {width, height}});
    const demo = await openDemo(context, session.url);
    return {demo, context};
}

function boxes(page) {
    return page.evaluate(() => {
        const box = (selector) => {
            const r = document.querySelector(selector).getBoundingClientRect();
            return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width,
                    height: r.height};
        };
        // Lines the editor shows: its scrolled area over one line's height
        // (the shortest line: a line that wraps is taller).
        const scroller = document.querySelector('#editor .cm-scroller');
        const lineHeight = Math.min(...[...document.querySelectorAll('#editor .cm-line')]
                                        .map((line) => line.getBoundingClientRect().height));
        return {canvas: box('#canvas'), editor: box('#editor-box'), scroller: box('#editor .cm-scroller'),
                lines: scroller.clientHeight / lineHeight,
                page: {width: document.documentElement.scrollWidth, scrollX, scrollY},
                viewport: {width: innerWidth, height: innerHeight}};
    });
}

function assertInView(box, viewport, what) {
    assert.ok(box.left >= 0 && box.top >= 0 && box.right <= viewport.width &&
              box.bottom <= viewport.height,
              `${what} at ${JSON.stringify(box)} is not wholly inside ${viewport.width}x${viewport.height}`);
}

for (const [width, height, canvasWidth] of [[1280, 720, null], [1440, 900, 800], [1920, 1080, 800]]) {
    test(`at ${width}x${height} the canvas and the editor stand side by side, both in view`, async () => {
        const {demo, context} = await openAt(width, height);
        const seen = await boxes(demo.page);
        assert.deepEqual([seen.page.scrollX, seen.page.scrollY], [0, 0]);
        assertInView(seen.canvas, seen.viewport, 'the canvas');
        assertInView(seen.editor, seen.viewport, 'the editor');
        assert.ok(seen.editor.left >= seen.canvas.right, 'the editor is not beside the canvas');
        assert.ok(seen.scroller.width >= 440, `the editor is ${seen.scroller.width} px wide`);
        assert.ok(seen.lines >= 25, `the editor shows ${seen.lines.toFixed(1)} lines`);
        // 800x600 where there is room; otherwise smaller at 4:3, with a
        // drawing buffer of the CSS size.
        const size = await canvasSize(demo);
        if (canvasWidth !== null) {
            assert.deepEqual([size.cssWidth, size.cssHeight], [800, 600]);
        } else {
            assert.ok(size.cssWidth < 800, `the canvas is ${size.cssWidth} px wide`);
            assert.ok(Math.abs(size.cssWidth * 3 - size.cssHeight * 4) <= 4,
                      `the canvas is ${size.cssWidth}x${size.cssHeight}`);
        }
        assert.deepEqual([size.width, size.height],
                         [Math.round(size.cssWidth), Math.round(size.cssHeight)]);
        assert.deepEqual(demo.problems, []);
        await context.close();
    });
}

test('on a phone (390x844) the canvas takes the width, the parts stack and nothing scrolls sideways', async () => {
    const {demo, context} = await openAt(390, 844);
    const seen = await boxes(demo.page);
    assert.ok(seen.page.width <= 390, `the page is ${seen.page.width} px wide`);
    assert.ok(seen.canvas.left >= 0 && seen.canvas.right <= 390);
    assert.ok(seen.canvas.width >= 340, `the canvas is only ${seen.canvas.width} px wide`);
    assert.ok(seen.editor.top >= seen.canvas.bottom, 'the editor does not come after the picture');
    const size = await canvasSize(demo);
    assert.deepEqual([size.width, size.height],
                     [Math.round(size.cssWidth), Math.round(size.cssHeight)]);
    await demo.page.evaluate(() => window.scrollTo(500, 0));
    assert.equal(await demo.page.evaluate(() => window.scrollX), 0);
    assert.deepEqual(demo.problems, []);
    await context.close();
});

test('the key table is open on a first visit and stays as the reader left it', async () => {
    const context = await session.browser.browser.newContext({viewport: {width: 1280, height: 720}});
    const demo = await openDemo(context, session.url, {waitForFrames: false});
    const {page} = demo;
    const isOpen = () => page.evaluate(() => document.getElementById('keys-box').open);
    assert.equal(await isOpen(), true);
    await page.click('#keys-box summary');
    assert.equal(await isOpen(), false);
    await page.reload();
    assert.equal(await isOpen(), false);
    await page.click('#keys-box summary');
    await page.reload();
    assert.equal(await isOpen(), true);
    await context.close();
});

test('the parameter panel takes the editor\'s place, moving neither the canvas nor the pane', async () => {
    const {demo, context} = await openAt(1280, 720);
    const before = await boxes(demo.page);
    const paneBox = () => demo.page.evaluate(() => {
        const r = document.getElementById('work-pane').getBoundingClientRect();
        return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};
    });
    const pane = await paneBox();
    await demo.page.click('#tab-parameters');
    await demo.page.evaluate(() => {
        const panel = document.createElement('div');
        panel.style.height = '1200px';
        panel.style.width = '300px';
        document.getElementById('panel-box').appendChild(panel);
    });
    const after = await boxes(demo.page);
    assert.deepEqual(after.canvas, before.canvas);
    assert.deepEqual(await paneBox(), pane);
    assert.deepEqual([after.page.scrollX, after.page.scrollY], [0, 0]);
    const panelBox = await demo.page.evaluate(() => {
        const r = document.getElementById('panel-box').getBoundingClientRect();
        return {left: r.left, right: r.right, bottom: r.bottom};
    });
    assert.ok(panelBox.left >= after.canvas.right, 'the panel is not beside the picture');
    assert.ok(panelBox.bottom <= pane.bottom, 'a tall panel stretches the pane');
    await demo.page.click('#tab-editor');
    assert.deepEqual((await boxes(demo.page)).editor, before.editor);
    await context.close();
});
