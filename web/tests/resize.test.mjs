// The framebuffer follows the canvas box through the demo's resize handler,
// at the screen's pixel density: the scene fills the canvas at full
// resolution and stays centred, with the same part of it in view as on the
// desktop (the side that is relatively too long for 4:3 shows more).
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {canvasPicture, canvasSize, openDemo, pressKeys, waitForNewFrames} from '../support/demo-page.mjs';
import {litBounds} from '../support/images.mjs';
import {desktopPicture} from '../support/shot.mjs';
import {useBrowserSession} from '../support/session.mjs';

const session = useBrowserSession();

// Where the desktop's 800x600 picture lands in a framebuffer of width x
// height: scaled by the side that keeps the 4:3 window in view, centred.
function expectedBounds(desktop, width, height) {
    const scale = width * 3 >= height * 4 ? height / 600 : width / 800;
    const mapX = (x) => width / 2 + (x + 0.5 - 400) * scale;
    const mapY = (y) => height / 2 + (y + 0.5 - 300) * scale;
    return {left: mapX(desktop.left), right: mapX(desktop.right),
            top: mapY(desktop.top), bottom: mapY(desktop.bottom), scale};
}

function assertBoundsNear(actual, expected, what) {
    const slack = 2 + 2 * expected.scale;  // a pixel of rasterisation on each side
    for (const side of ['left', 'right', 'top', 'bottom']) {
        assert.ok(Math.abs(actual[side] + 0.5 - expected[side]) <= slack,
                  `${what}: ${side} at ${actual[side]}, expected about ${expected[side].toFixed(1)}`);
    }
}

async function resizeBox(demo, width, height) {
    await demo.page.evaluate(([w, h]) => {
        const box = document.getElementById('canvas-box');
        box.style.width = `${w}px`;
        box.style.height = `${h}px`;
    }, [width, height]);
    await demo.page.waitForFunction(([w, h]) => {
        const c = document.getElementById('canvas');
        return c.width === w * devicePixelRatio && c.height === h * devicePixelRatio;
    }, [width, height], {timeout: 30000});
    await waitForNewFrames(demo);
}

const desktopBounds = () => litBounds(desktopPicture('w'));

// Boxes within the picture's column (at most 800 px wide in this window).
for (const [width, height] of [[800, 400], [600, 800], [800, 600]]) {
    test(`a ${width}x${height} box: the scene fills it, centred`, async () => {
        const demo = await openDemo(session.context, session.url);
        await pressKeys(demo, ['w']);
        await resizeBox(demo, width, height);
        const size = await canvasSize(demo);
        assert.deepEqual([size.width, size.height, size.cssWidth, size.cssHeight],
                         [width, height, width, height]);
        const picture = await canvasPicture(demo);
        assertBoundsNear(litBounds(picture), expectedBounds(desktopBounds(), width, height),
                         `${width}x${height}`);
        assert.deepEqual(demo.problems, []);
        await demo.page.close();
    });
}

test('at devicePixelRatio 2 the framebuffer has twice the CSS size and the scene fills it', async () => {
    const dense = await session.browser.newContext(2);
    const demo = await openDemo(dense, session.url);
    await pressKeys(demo, ['w']);
    const size = await canvasSize(demo);
    assert.deepEqual([size.width, size.height, size.cssWidth, size.cssHeight], [1600, 1200, 800, 600]);
    const picture = await canvasPicture(demo);
    assert.deepEqual([picture.width, picture.height], [1600, 1200]);
    assertBoundsNear(litBounds(picture), expectedBounds(desktopBounds(), 1600, 1200), 'ratio 2');

    await resizeBox(demo, 500, 400);
    const resized = await canvasPicture(demo);
    assert.deepEqual([resized.width, resized.height], [1000, 800]);
    assertBoundsNear(litBounds(resized), expectedBounds(desktopBounds(), 1000, 800), 'ratio 2, 500x400');
    assert.deepEqual(demo.problems, []);
    await dense.close();
});
