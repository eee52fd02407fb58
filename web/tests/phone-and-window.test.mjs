// The page on a phone and in a window that changes: laid out at the phone's
// width (the viewport meta element), no sideways scroll, no text under
// 12 CSS px, a drawing buffer of the canvas's CSS size times the pixel
// density but no side past 2048; and a canvas whose size follows the
// window's alone, so a window made short and then tall again gives the
// canvas a window tall from the start gives.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {canvasSize, openDemo, waitForNewFrames} from '../support/demo-page.mjs';
import {useBrowserSession} from '../support/session.mjs';

const session = useBrowserSession();
const maxSide = 2048;

// The buffer the page must ask for: the CSS size times the density, scaled
// down to the cap with its proportions kept.
function expectedBuffer(size, ratio) {
    const scale = Math.min(1, maxSide / (size.cssWidth * ratio), maxSide / (size.cssHeight * ratio));
    return [Math.round(size.cssWidth * ratio * scale), Math.round(size.cssHeight * ratio * scale)];
}

function smallestTexts(page) {
    return page.evaluate(() => {
        const found = [];
        const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
            const element = node.parentElement;
            if (node.textContent.trim() === '' || element.getClientRects().length === 0) continue;
            const style = getComputedStyle(element);
            if (style.visibility === 'hidden') continue;
            const size = parseFloat(style.fontSize);
            if (size < 12) found.push(`${size}px: ${node.textContent.trim().slice(0, 40)}`);
        }
        return found;
    });
}

const screens = [
    {what: 'a phone (390x844, density 3)', viewport: {width: 390, height: 844}, ratio: 3, mobile: true},
    {what: 'a dense laptop screen (1440x900, density 3)', viewport: {width: 1440, height: 900}, ratio: 3,
     mobile: false},
];

for (const {what, viewport, ratio, mobile} of screens) {
    test(`on ${what} the page fits and the drawing buffer stays within the cap`, async () => {
        const context = await session.browser.browser.newContext(
            {viewport, deviceScaleFactor: ratio, isMobile: mobile, hasTouch: mobile});
        const demo = await openDemo(context, session.url);
        const {page} = demo;
        const layout = await page.evaluate(() => ({inner: innerWidth, scrollWidth: document.documentElement.scrollWidth}));
        assert.equal(layout.inner, viewport.width, 'the page is not laid out at the screen\'s width');
        assert.ok(layout.scrollWidth <= viewport.width, `the page is ${layout.scrollWidth} px wide`);
        assert.deepEqual(await smallestTexts(page), []);
        await page.click('#tab-parameters');
        await page.waitForSelector('#panel-box .lil-root:not(.lil-closed)');
        assert.deepEqual(await smallestTexts(page), [], 'text in the parameter panel');
        await waitForNewFrames(demo);
        const size = await canvasSize(demo);
        assert.ok(size.width <= maxSide && size.height <= maxSide, `a ${size.width}x${size.height} buffer`);
        assert.deepEqual([size.width, size.height], expectedBuffer(size, ratio));
        assert.deepEqual(demo.problems, []);
        await context.close();
    });
}

// The canvas once the page has followed the window through `sizes`.
async function canvasAfter(sizes) {
    const context = await session.browser.browser.newContext({viewport: sizes[0]});
    const demo = await openDemo(context, session.url);
    for (const viewport of sizes.slice(1)) {
        await demo.page.setViewportSize(viewport);
        await waitForNewFrames(demo, 3);
    }
    // Settled: two looks a few frames apart agree.
    let size = await canvasSize(demo);
    for (;;) {
        await waitForNewFrames(demo, 3);
        const again = await canvasSize(demo);
        if (JSON.stringify(again) === JSON.stringify(size)) break;
        size = again;
    }
    await context.close();
    return size;
}

for (const sizes of [
    [{width: 1440, height: 500}, {width: 1440, height: 900}],
    [{width: 1440, height: 500}, {width: 1440, height: 900}, {width: 1920, height: 1080}],
    [{width: 1920, height: 1080}, {width: 1280, height: 720}],
]) {
    const last = sizes[sizes.length - 1];
    const path = sizes.map((s) => `${s.width}x${s.height}`).join(' then ');
    test(`a window of ${path} gives the canvas of ${last.width}x${last.height} from the start`, async () => {
        const fresh = await canvasAfter([last]);
        assert.deepEqual(await canvasAfter(sizes), fresh);
    });
}
