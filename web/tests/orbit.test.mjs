// Orbit and zoom on the canvas: a mouse drag and a one-finger drag give the
// picture of the same number of arrow presses (one per 4 CSS px, the rest
// carried), the wheel enlarges the scene until a limit, a double-click and
// a double-tap give the start picture back, nothing moves for a pointer off
// the canvas, the page does not scroll under a drag or a wheel turn on the
// canvas, and thousands of moves leave the frame loop running. Events come
// from the DevTools protocol, as a user's would.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {callDemo, canvasPicture, framesDrawn, openDemo, pressKeys, waitForNewFrames}
    from '../support/demo-page.mjs';
import {largestDifference} from '../support/images.mjs';
import {useBrowserSession} from '../support/session.mjs';

const session = useBrowserSession();
const times = (key, n) => Array(n).fill(key);

// Pixels that are not background.
function litPixels(picture) {
    let count = 0;
    for (let i = 0; i < picture.data.length; i += 4) {
        if (picture.data[i] + picture.data[i + 1] + picture.data[i + 2] >= 30) count++;
    }
    return count;
}

// The view as the parameter table holds it: angles in degrees.
async function viewValue(demo, name) {
    return JSON.parse(await demo.page.evaluate(
        ([page, n]) => page.callDemoText('glintara_param_get', n), [demo.pageModule, name]));
}
const degrees = (radians) => radians * 180 / Math.PI;

async function canvasBox(demo) {
    return demo.page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return {left: r.left, top: r.top, width: r.width, height: r.height};
    });
}

async function input(demo) {
    if (!demo.cdp) demo.cdp = await demo.page.context().newCDPSession(demo.page);
    return demo.cdp;
}

async function mouse(demo, type, x, y, extra = {}) {
    await (await input(demo)).send('Input.dispatchMouseEvent',
                                   {type, x, y, button: 'left', buttons: type === 'mouseReleased' ? 0 : 1,
                                    clickCount: 1, ...extra});
}

// A mouse drag through `points` (CSS px of the viewport), pressed at the
// first and released at the last.
async function mouseDrag(demo, points) {
    const [first, ...rest] = points;
    await mouse(demo, 'mousePressed', first.x, first.y);
    for (const p of rest) await mouse(demo, 'mouseMoved', p.x, p.y);
    await mouse(demo, 'mouseReleased', rest.at(-1).x, rest.at(-1).y);
}

async function touchDrag(demo, points) {
    const cdp = await input(demo);
    const [first, ...rest] = points;
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [first]});
    for (const p of rest) await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [p]});
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

async function doubleClick(demo, x, y) {
    for (const clickCount of [1, 2]) {
        await mouse(demo, 'mousePressed', x, y, {clickCount});
        await mouse(demo, 'mouseReleased', x, y, {clickCount});
    }
}

async function wheel(demo, x, y, deltaY, count = 1) {
    const cdp = await input(demo);
    for (let i = 0; i < count; i++) {
        await cdp.send('Input.dispatchMouseEvent',
                       {type: 'mouseWheel', x, y, deltaX: 0, deltaY, button: 'none'});
    }
}

async function picture(demo) {
    await waitForNewFrames(demo);
    return canvasPicture(demo);
}

// Filled polygons: a turn or a zoom moves many pixels.
async function openFilled() {
    const demo = await openDemo(session.context, session.url);
    await pressKeys(demo, ['w']);
    return {demo, box: await canvasBox(demo), start: await picture(demo)};
}

// 61 px right in uneven moves (15 steps, 1 px left over), then 42 px up
// (10 steps): the arrows Left 15 times and Down 10 times.
function dragPath(box) {
    const x = box.left + 300;
    const y = box.top + 300;
    return [[0, 0], [3, 0], [17, 0], [40, 0], [61, 0], [61, -20], [61, -42]]
        .map(([dx, dy]) => ({x: x + dx, y: y + dy}));
}

for (const way of ['mouse', 'touch']) {
    test(`a ${way} drag gives the picture of the same arrow presses`, async () => {
        const {demo, box, start} = await openFilled();
        await (way === 'mouse' ? mouseDrag : touchDrag)(demo, dragPath(box));
        const dragged = await picture(demo);
        assert.ok(largestDifference(start, dragged) > 100, 'the drag turned the view');
        const azimuth = await viewValue(demo, 'view.azimuth');
        const elevation = await viewValue(demo, 'view.elevation');
        assert.ok(Math.abs(azimuth - degrees(-0.15)) < 1e-7, `azimuth ${azimuth} degrees`);
        assert.ok(Math.abs(elevation - degrees(0.15)) < 1e-7, `elevation ${elevation} degrees`);

        await callDemo(demo, 'glintara_view_reset');
        assert.ok(largestDifference(start, await picture(demo)) <= 1);
        await pressKeys(demo, [...times('ArrowLeft', 15), ...times('ArrowDown', 10)]);
        assert.ok(largestDifference(dragged, await picture(demo)) <= 1,
                  'the arrows give the dragged picture within 1/255');
        assert.deepEqual(demo.problems, []);
        await demo.page.close();
    });
}

test('the wheel enlarges the scene until the limit; a double-click restores the start', async () => {
    const {demo, box, start} = await openFilled();
    const x = box.left + box.width / 2;
    const y = box.top + box.height / 2;
    await wheel(demo, x, y, -100);
    const once = await picture(demo);
    assert.ok(litPixels(once) > 1.05 * litPixels(start),
              `one notch: ${litPixels(once)} lit pixels against ${litPixels(start)}`);
    await wheel(demo, x, y, -100, 40);
    const atLimit = await picture(demo);
    assert.ok(litPixels(atLimit) > litPixels(once));
    await wheel(demo, x, y, -100, 5);
    assert.equal(largestDifference(atLimit, await picture(demo)), 0, 'past the limit nothing changes');

    await wheel(demo, x, y, 100, 60);
    assert.ok(litPixels(await picture(demo)) < litPixels(start), 'backwards shrinks it');
    await doubleClick(demo, x, y);
    assert.ok(largestDifference(start, await picture(demo)) <= 1);
    assert.deepEqual(demo.problems, []);
    await demo.page.close();
});

test('a double-tap restores the start; a pinch zooms', async () => {
    const {demo, box, start} = await openFilled();
    const cdp = await input(demo);
    const cx = box.left + box.width / 2;
    const cy = box.top + box.height / 2;
    const fingers = (spread) => [{x: cx - spread, y: cy, id: 1}, {x: cx + spread, y: cy, id: 2}];
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers(40)});
    for (const spread of [60, 80, 100, 120]) {
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: fingers(spread)});
    }
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    const zoom = await viewValue(demo, 'view.zoom');
    assert.ok(Math.abs(zoom - 3) < 1e-6, `fingers three times as far apart: zoom ${zoom}`);
    assert.equal(await viewValue(demo, 'view.azimuth'), 0, 'a pinch does not turn the view');
    assert.ok(litPixels(await picture(demo)) > litPixels(start));

    // The taps carry their own times, 60 ms apart, as a quick finger's
    // would: a loaded machine may take longer than a double-tap's window to
    // deliver four events, which a person's taps never do.
    const tapsStart = Date.now() / 1000;
    for (let tap = 0; tap < 2; tap++) {
        const at = (k) => tapsStart + 0.06 * (2 * tap + k);
        await cdp.send('Input.dispatchTouchEvent',
                       {type: 'touchStart', touchPoints: [{x: cx, y: cy}], timestamp: at(0)});
        await cdp.send('Input.dispatchTouchEvent',
                       {type: 'touchEnd', touchPoints: [], timestamp: at(1)});
    }
    assert.ok(largestDifference(start, await picture(demo)) <= 1);
    await demo.page.close();
});

test('nothing moves for a pointer off the canvas', async () => {
    const {demo, box, start} = await openFilled();
    const y = box.top + 300;
    // Pressed beside the canvas and dragged across it.
    await mouseDrag(demo, [{x: box.left + box.width + 40, y}, {x: box.left + box.width - 100, y},
                           {x: box.left + 200, y}]);
    assert.equal(largestDifference(start, await picture(demo)), 0);
    // Pressed on it, moved off it in one move and released there.
    await mouseDrag(demo, [{x: box.left + box.width - 20, y}, {x: box.left + box.width + 200, y},
                           {x: box.left + box.width + 300, y: y + 100}]);
    await touchDrag(demo, [{x: box.left + box.width - 20, y}, {x: box.left + box.width + 200, y}]);
    assert.equal(largestDifference(start, await picture(demo)), 0);
    // A wheel turn beside the canvas zooms nothing.
    await wheel(demo, box.left + box.width + 40, y, -100, 3);
    assert.equal(largestDifference(start, await picture(demo)), 0);
    await demo.page.close();
});

test('the page does not scroll under a drag or a wheel turn on the canvas', async () => {
    const {demo, box} = await openFilled();
    // A viewport shorter than the page, scrolled a little.
    await demo.page.setViewportSize({width: 1000, height: 500});
    await demo.page.evaluate(() => window.scrollTo(0, 40));
    const scrolled = await demo.page.evaluate(() => [window.scrollX, window.scrollY]);
    assert.equal(scrolled[1], 40, 'the page can scroll at this size');
    const top = box.top - 40;
    const x = box.left + 300;
    await touchDrag(demo, [{x, y: top + 300}, {x, y: top + 200}, {x, y: top + 100}, {x: x - 80, y: top + 60}]);
    await mouseDrag(demo, [{x, y: top + 100}, {x, y: top + 300}, {x, y: top + 420}]);
    await wheel(demo, x, top + 200, 100, 3);
    await waitForNewFrames(demo);
    assert.deepEqual(await demo.page.evaluate(() => [window.scrollX, window.scrollY]), scrolled);
    await demo.page.close();
});

test('thousands of pointer moves keep the frame loop running', async () => {
    const {demo, box} = await openFilled();
    const x = box.left + 300;
    const y = box.top + 300;
    const before = await framesDrawn(demo);
    await mouse(demo, 'mousePressed', x, y);
    // Sent without waiting for each, as fast as the protocol takes them.
    const moves = [];
    for (let i = 0; i < 3000; i++) {
        moves.push(mouse(demo, 'mouseMoved', x + (i % 40) - 20, y + ((3 * i) % 30) - 15));
    }
    await Promise.all(moves);
    await mouse(demo, 'mouseReleased', x, y);
    await waitForNewFrames(demo, 5);
    assert.ok(await framesDrawn(demo) > before + 5);
    assert.deepEqual(demo.problems, []);
    await demo.page.close();
});
