// The views that explain the picture, in the page: the split view's divider
// dragged to 0.3 by mouse and by finger gives Gouraud's picture left of it
// and Phong's right of it, each side labelled, while a drag elsewhere still
// orbits; Alt+click (and a click in probe mode) probes the pixel under the
// pointer, its table agreeing with glintara_probe, its marker on the pixel
// and its answer following the view; a pixel off every outline has no
// surface; a press off the canvas changes nothing; the difference view is
// black for the served file and lights exactly the pixels an edit changed;
// a served file that does not build leaves no reference, and the view says
// so; a share link carries the split and the probe into a new page.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {canvasPicture, openDemo, pressKeys, reloadDemo, waitForNewFrames} from '../support/demo-page.mjs';
import {editLine, lineInBlock, servedLines} from '../support/editor-page.mjs';
import {largestDifference} from '../support/images.mjs';
import {useBrowserSession} from '../support/session.mjs';

const session = useBrowserSession();
const deadlineMs = 30000;

async function tableValue(demo, name) {
    return JSON.parse(await demo.page.evaluate(
        ([page, n]) => page.callDemoText('glintara_param_get', n), [demo.pageModule, name]));
}

async function setTable(demo, name, value) {
    return demo.page.evaluate(([page, n, v]) => page.callDemoText('glintara_param_set', n, v),
                              [demo.pageModule, name, JSON.stringify(value)]);
}

async function probeJson(demo, x, y) {
    return JSON.parse(await demo.page.evaluate(
        ([page, px, py]) => page.callDemoText('glintara_probe', px, py), [demo.pageModule, x, y]));
}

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

async function mouseDrag(demo, points) {
    const cdp = await input(demo);
    const send = (type, p) => cdp.send('Input.dispatchMouseEvent',
                                       {type, x: p.x, y: p.y, button: 'left',
                                        buttons: type === 'mouseReleased' ? 0 : 1, clickCount: 1});
    await send('mousePressed', points[0]);
    for (const p of points.slice(1)) await send('mouseMoved', p);
    await send('mouseReleased', points.at(-1));
}

async function touchDrag(demo, points) {
    const cdp = await input(demo);
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [points[0]]});
    for (const p of points.slice(1)) {
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [p]});
    }
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

// A click with Alt held at CSS point (x, y) of the viewport, on the canvas
// or off it.
async function altClick(demo, x, y) {
    await demo.page.keyboard.down('Alt');
    await demo.page.mouse.click(x, y);
    await demo.page.keyboard.up('Alt');
}

async function picture(demo) {
    await waitForNewFrames(demo);
    return canvasPicture(demo);
}

// The columns [from, to) of a picture, as a picture of their own.
function columns(picture, from, to) {
    const width = to - from;
    const data = Buffer.alloc(4 * width * picture.height);
    for (let y = 0; y < picture.height; y++) {
        picture.data.copy(data, 4 * y * width, 4 * (y * picture.width + from), 4 * (y * picture.width + to));
    }
    return {width, height: picture.height, data};
}

// The rows of the probe's table by their term: the texts of its three
// channel cells, and which of them is marked largest.
async function probeTable(demo) {
    return demo.page.evaluate(() => {
        const rows = {};
        for (const row of document.querySelectorAll('#probe-box .probe-terms tr[data-term]')) {
            const cells = [...row.querySelectorAll('td[data-channel]')];
            rows[row.dataset.term] = {values: cells.map((c) => c.textContent),
                                      largest: cells.findIndex((c) => c.classList.contains('probe-largest'))};
        }
        const text = (selector) => document.querySelector(`#probe-box ${selector}`)?.textContent ?? null;
        return {rows, object: text('.probe-object'), where: text('.probe-where'), note: text('.probe-note'),
                surface: text('.probe-surface'), open: document.getElementById('probe-box').open};
    });
}

const fixed4 = (triple) => triple.map((v) => v.toFixed(4));
const fixed1 = (triple) => triple.map((v) => v.toFixed(1));

// The table shows `answer` (glintara_probe's JSON): the object, every term
// of every light, the model, the drawn colour and the difference with its
// largest channel marked.
function assertTableShows(table, answer, what) {
    assert.ok(table.where.startsWith(`Pixel (${answer.pixel[0]}, ${answer.pixel[1]}) of ` +
                                     `${answer.drawingBuffer[0]}\u00d7${answer.drawingBuffer[1]}, ` +
                                     `${answer.program} program`), `${what}: ${table.where}`);
    assert.deepEqual(table.rows.drawn.values, fixed4(answer.drawn), `${what}: drawn`);
    assert.deepEqual(table.rows.difference.values, fixed1(answer.difference255), `${what}: difference`);
    const sizes = answer.difference255.map(Math.abs);
    const largest = Math.max(...sizes);
    assert.equal(table.rows.difference.largest, largest > 0 ? sizes.indexOf(largest) : -1,
                 `${what}: the largest difference marked`);
    if (answer.surface === null) {
        assert.equal(table.object, answer.message, what);
        assert.deepEqual(table.rows.clearColor.values, fixed4(answer.clearColor), `${what}: clear colour`);
        return;
    }
    const {surface} = answer;
    assert.equal(table.object, surface.object, what);
    assert.deepEqual(table.rows.model.values, fixed4(surface.model), `${what}: model`);
    assert.deepEqual(table.rows.sum.values, fixed4(surface.terms.sum), `${what}: sum`);
    assert.deepEqual(table.rows.emissive.values, fixed4(surface.terms.emissive), `${what}: emissive`);
    for (const light of surface.terms.lights) {
        for (const term of ['ambient', 'diffuse', 'specular', 'sum']) {
            assert.deepEqual(table.rows[`light${light.light + 1}.${term}`].values, fixed4(light[term]),
                             `${what}: light ${light.light + 1}'s ${term}`);
        }
    }
    assert.equal(table.note, answer.note ?? null, `${what}: the Gouraud note`);
}

async function waitForTable(demo, predicate = () => true) {
    await demo.page.waitForFunction(
        () => document.querySelector('#probe-box .probe-where') !== null, null, {timeout: deadlineMs});
    let table = await probeTable(demo);
    const start = Date.now();
    while (!predicate(table)) {
        assert.ok(Date.now() - start < deadlineMs, `the probe's table stays ${JSON.stringify(table)}`);
        await waitForNewFrames(demo);
        table = await probeTable(demo);
    }
    return table;
}

// A floor pixel of the start view, in CSS px of the viewport, and the
// drawing-buffer pixel under it.
function floorPoint(box) {
    return {x: box.left + 0.4 * box.width + 0.3, y: box.top + 0.72 * box.height + 0.3};
}
function bufferPixel(box, point, size) {
    return {x: Math.floor((point.x - box.left) / box.width * size.width),
            y: Math.floor((point.y - box.top) / box.height * size.height)};
}

// ---- split ------------------------------------------------------------------------

for (const way of ['mouse', 'touch']) {
    test(`split: a ${way} drag of the divider to 0.3 gives Gouraud left of it and Phong right of it`, async () => {
        const demo = await openDemo(session.context, session.url);
        await pressKeys(demo, ['w']);
        const gouraud = await picture(demo);
        await pressKeys(demo, ['p']);
        const phong = await picture(demo);
        await pressKeys(demo, ['p']);

        await demo.page.click('#view-split');
        await waitForNewFrames(demo);
        assert.equal(await tableValue(demo, 'views.split'), true);
        assert.equal(await demo.page.getAttribute('#view-split', 'aria-pressed'), 'true');
        assert.deepEqual(await demo.page.$$eval('#views-overlay .view-label:not([hidden])',
                                                (labels) => labels.map((l) => l.textContent)),
                         ['Gouraud: per vertex', 'Phong: per fragment']);

        const box = await canvasBox(demo);
        const azimuth = await tableValue(demo, 'view.azimuth');
        const elevation = await tableValue(demo, 'view.elevation');
        const y = box.top + 0.4 * box.height;
        // Grabbed 4 px right of the divider: within the 6 px.
        const from = box.left + 0.5 * box.width + 4;
        const to = box.left + 0.3 * box.width;
        const path = [from, from - 30, from - 100, to].map((x) => ({x, y}));
        await (way === 'mouse' ? mouseDrag : touchDrag)(demo, path);
        const divider = await tableValue(demo, 'views.divider');
        assert.ok(Math.abs(divider - 0.3) < 1e-9, `the divider is at ${divider}`);
        assert.equal(await tableValue(demo, 'view.azimuth'), azimuth, 'the divider drag turned the view');
        assert.equal(await tableValue(demo, 'view.elevation'), elevation);

        // Each side is its program's picture but for a band of 2 px at the
        // divider (the labels are page markup, not in the picture).
        const split = await picture(demo);
        const column = Math.round(0.3 * split.width);
        assert.ok(largestDifference(columns(split, 0, column - 2), columns(gouraud, 0, column - 2)) <= 1,
                  'left of the divider is not the Gouraud picture');
        assert.ok(largestDifference(columns(split, column + 2, split.width),
                                    columns(phong, column + 2, split.width)) <= 1,
                  'right of the divider is not the Phong picture');
        const shownAt = await demo.page.$eval('#views-overlay .view-divider', (d) => d.style.left);
        assert.equal(shownAt, `${100 * divider}%`);

        // A drag 40 px from the divider orbits as before.
        const orbit = [box.left + 0.7 * box.width, box.left + 0.7 * box.width + 40].map((x) => ({x, y}));
        await (way === 'mouse' ? mouseDrag : touchDrag)(demo, orbit);
        assert.notEqual(await tableValue(demo, 'view.azimuth'), azimuth, 'a drag away from the divider did not orbit');
        assert.equal(await tableValue(demo, 'views.divider'), divider);
        assert.deepEqual(demo.problems, []);
        await demo.page.close();
    });
}

// ---- probe ------------------------------------------------------------------------

test('Alt+click probes the pixel under the pointer: the table agrees with glintara_probe and follows the view', async () => {
    const demo = await openDemo(session.context, session.url);
    await pressKeys(demo, ['w']);
    const box = await canvasBox(demo);
    const size = await demo.page.evaluate(() => ({width: canvas.width, height: canvas.height}));
    const point = floorPoint(box);
    const pixel = bufferPixel(box, point, size);

    // A plain click outside probe mode probes nothing.
    await demo.page.mouse.click(point.x, point.y);
    await waitForNewFrames(demo);
    assert.equal(await tableValue(demo, 'views.probe'), false);

    await altClick(demo, point.x, point.y);
    const table = await waitForTable(demo);
    assert.equal(await tableValue(demo, 'views.probe'), true);
    assert.equal(await tableValue(demo, 'views.probeX'), (pixel.x + 0.5) / size.width);
    assert.equal(await tableValue(demo, 'views.probeY'), (pixel.y + 0.5) / size.height);
    assert.equal(await tableValue(demo, 'view.azimuth'), 0, 'Alt+click turned the view');
    const answer = await probeJson(demo, pixel.x, pixel.y);
    assert.equal(answer.surface.object, 'floor');
    assert.equal(answer.program, 'Gouraud');
    assert.ok(table.open, 'the probe\'s box is closed');
    assertTableShows(table, answer, 'Alt+click on the floor');
    assert.match(table.note, /Gouraud program lit the vertices/);

    // The marker stands on the probed pixel's centre.
    const marker = await demo.page.$eval('#views-overlay .probe-marker', (m) => {
        const r = m.getBoundingClientRect();
        return {x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2, hidden: m.hidden};
    });
    assert.equal(marker.hidden, false);
    const centre = {x: box.left + (pixel.x + 0.5) * box.width / size.width,
                    y: box.top + (pixel.y + 0.5) * box.height / size.height};
    assert.ok(Math.abs(marker.x - centre.x) <= 1.5 && Math.abs(marker.y - centre.y) <= 1.5,
              `the marker at ${JSON.stringify(marker)}, the pixel's centre at ${JSON.stringify(centre)}`);

    // The answer follows a change of the view and of the program.
    await demo.page.focus('#canvas');
    await pressKeys(demo, ['ArrowLeft', 'ArrowLeft', 'p']);
    const turned = await waitForTable(demo, (t) => t.surface !== table.surface && t.note === null);
    assertTableShows(turned, await probeJson(demo, pixel.x, pixel.y), 'after a turn, in Phong');

    // In probe mode a plain click probes too.
    const other = {x: point.x - 30, y: point.y};
    const otherPixel = bufferPixel(box, other, size);
    await demo.page.mouse.click(other.x, other.y);
    const moved = await waitForTable(demo, (t) => t.where.startsWith(`Pixel (${otherPixel.x}, `));
    assertTableShows(moved, await probeJson(demo, otherPixel.x, otherPixel.y), 'a click in probe mode');

    // Off: the marker goes; the table's last answer stays to read.
    await demo.page.click('#view-probe');
    await waitForNewFrames(demo);
    assert.equal(await tableValue(demo, 'views.probe'), false);
    assert.equal(await demo.page.$eval('#views-overlay .probe-marker', (m) => m.hidden), true);
    assert.deepEqual(demo.problems, []);
    await demo.page.close();
});

test('with outlines a pixel off every line has no surface, and a press off the canvas changes nothing', async () => {
    const demo = await openDemo(session.context, session.url);
    const box = await canvasBox(demo);
    const shot = await picture(demo);
    // A black pixel among the floor's lines, black around it too.
    const dark = (x, y) => {
        for (let dy = -1; dy <= 1; dy++) {
            for (let dx = -1; dx <= 1; dx++) {
                const i = 4 * ((y + dy) * shot.width + x + dx);
                if (shot.data[i] + shot.data[i + 1] + shot.data[i + 2] !== 0) return false;
            }
        }
        return true;
    };
    let pixel = null;
    const row = Math.round(0.72 * shot.height);
    for (let x = Math.round(0.35 * shot.width); pixel === null && x < 0.5 * shot.width; x++) {
        if (dark(x, row)) pixel = {x, y: row};
    }
    assert.ok(pixel !== null, 'no pixel between the floor\'s lines');
    await altClick(demo, box.left + pixel.x + 0.5, box.top + pixel.y + 0.5);
    const table = await waitForTable(demo);
    const answer = await probeJson(demo, pixel.x, pixel.y);
    assert.equal(answer.message, 'no surface at this pixel');
    // In the floor's square: filled, the same pixel is the floor.
    await pressKeys(demo, ['w']);
    assert.equal((await probeJson(demo, pixel.x, pixel.y)).surface.object, 'floor');
    await pressKeys(demo, ['w']);
    assertTableShows(table, answer, 'between the floor\'s lines');

    // Alt+click on the resize grip beside the canvas, and probes of pixels
    // outside the drawing buffer: the table, its values and the picture
    // stay.
    const values = await demo.page.evaluate(
        (page) => page.callDemoText('glintara_params_list'), demo.pageModule);
    const before = await picture(demo);
    await altClick(demo, box.left + box.width + 6, box.top + box.height + 6);
    await altClick(demo, box.left + box.width / 2, box.top - 4);
    for (const [x, y] of [[-1, 10], [10, -1], [before.width, 10], [10, before.height]]) {
        const refused = await probeJson(demo, x, y);
        assert.equal(typeof refused.error, 'string', `pixel (${x}, ${y}): ${JSON.stringify(refused)}`);
    }
    await waitForNewFrames(demo, 4);
    assert.deepEqual(await probeTable(demo), table);
    assert.equal(await demo.page.evaluate((page) => page.callDemoText('glintara_params_list'), demo.pageModule),
                 values);
    assert.ok(largestDifference(await picture(demo), before) <= 1);
    assert.deepEqual(demo.problems, []);
    await demo.page.close();
});

// ---- difference -----------------------------------------------------------------

async function differenceFigures(demo) {
    return JSON.parse(await demo.page.evaluate(
        (page) => page.callDemoText('glintara_difference_json'), demo.pageModule));
}

async function figuresShown(demo) {
    return demo.page.$eval('#views-overlay .view-figures', (f) => (f.hidden ? null : f.textContent));
}

// Pixels whose largest channel differs by more than 2/255 (the view's
// count), and those that the heat map shows as such: a difference of d
// steps is red 24 d, so more than 2 steps is red above 48.
function changedPixels(a, b) {
    const changed = new Set();
    for (let p = 0; p < a.width * a.height; p++) {
        const i = 4 * p;
        if (Math.max(...[0, 1, 2].map((c) => Math.abs(a.data[i + c] - b.data[i + c]))) > 2) changed.add(p);
    }
    return changed;
}
function heatPixels(heat) {
    const hot = new Set();
    for (let p = 0; p < heat.width * heat.height; p++) {
        if (heat.data[4 * p] > 48) hot.add(p);
    }
    return hot;
}

test('the difference view: black for the served file, then exactly where an edit changed the picture', async () => {
    const demo = await openDemo(session.context, session.url);
    await pressKeys(demo, ['w']);
    const served = await picture(demo);

    await demo.page.click('#view-split');
    await demo.page.click('#view-difference');
    await waitForNewFrames(demo, 3);
    assert.equal(await tableValue(demo, 'views.difference'), true);
    assert.equal(await tableValue(demo, 'views.split'), false, 'the difference view left the split on');
    assert.equal(await demo.page.getAttribute('#view-split', 'aria-pressed'), 'false');
    const unchanged = await differenceFigures(demo);
    assert.equal(unchanged.reference, 'built');
    assert.equal(unchanged.pixels, 0);
    assert.equal(unchanged.total, served.width * served.height);
    assert.equal(await figuresShown(demo),
                 `Difference from the served shaders: 0 of ${unchanged.total} pixels (0.00%) differ by more than 2/255`);
    assert.equal(largestDifference(await picture(demo), {...served, data: Buffer.alloc(served.data.length)}),
                 0, 'the view of the served file is not black');

    // Twice the diffuse term of every light.
    await demo.page.click('#view-difference');
    const line = lineInBlock('calcPhongLighting', 'lightColor += diffuse * Lights[i].DiffuseColor');
    await editLine(demo, line, [{text: ` ${servedLines[line - 1].trim()}`}]);
    const edited = await picture(demo);
    const changed = changedPixels(served, edited);
    assert.ok(changed.size > 1000, `the edit changed only ${changed.size} pixels`);

    await demo.page.click('#view-difference');
    await waitForNewFrames(demo, 3);
    const figures = await differenceFigures(demo);
    const hot = heatPixels(await picture(demo));
    assert.equal(figures.pixels, hot.size, 'the count is not the heat map\'s');
    // The two pictures are taken as the view takes them, offscreen, and
    // the screen's own from the canvas: equal but for the odd pixel a
    // rounding step puts on the other side of 2/255.
    const missed = [...changed].filter((p) => !hot.has(p)).length;
    const extra = [...hot].filter((p) => !changed.has(p)).length;
    assert.ok(missed + extra <= 0.002 * changed.size,
              `${missed} changed pixels not shown, ${extra} shown unchanged, of ${changed.size}`);
    assert.equal(await figuresShown(demo),
                 `Difference from the served shaders: ${figures.pixels} of ${figures.total} pixels ` +
                 `(${(100 * figures.share).toFixed(2)}%) differ by more than 2/255`);
    assert.deepEqual(demo.problems, []);
    await demo.page.close();
});

test('the difference view of a served file that does not build says there is no reference', async () => {
    const broken = servedLines.map((l) => (l.includes('lightColor += diffuse * Lights[i].DiffuseColor')
        ? `${l} oops;` : l)).join('\n');
    const url = await session.serve({'Vantrel.glsl': broken});
    const demo = await openDemo(session.context, url);
    await demo.page.click('#view-difference');
    await waitForNewFrames(demo, 3);
    assert.equal((await differenceFigures(demo)).reference, 'failed');
    assert.equal(await figuresShown(demo),
                 'The served Vantrel.glsl did not build: there is no reference picture to compare with.');
    await demo.page.close();
});

test('a page started from a kept edit compares it with the served file, not with itself', async () => {
    const context = await session.browser.newContext();
    const demo = await openDemo(context, session.url);
    const line = lineInBlock('calcPhongLighting', 'lightColor += diffuse * Lights[i].DiffuseColor');
    await editLine(demo, line, [{text: ` ${servedLines[line - 1].trim()}`}]);
    await reloadDemo(demo);
    await pressKeys(demo, ['w']);
    await demo.page.click('#view-difference');
    await waitForNewFrames(demo, 3);
    const figures = await differenceFigures(demo);
    assert.equal(figures.reference, 'built');
    assert.ok(figures.pixels > 1000, `only ${figures.pixels} pixels differ from the served file's picture`);
    assert.deepEqual(demo.problems, []);
    await context.close();
});

// ---- share ------------------------------------------------------------------------

test('a share link carries the split, its divider and the probe into a new page', async () => {
    const context = await session.browser.newContext();
    const first = await openDemo(context, session.url);
    await pressKeys(first, ['w']);
    await first.page.click('#view-split');
    const box = await canvasBox(first);
    const y = box.top + 0.4 * box.height;
    await mouseDrag(first, [box.left + 0.5 * box.width - 3, box.left + 0.3 * box.width].map((x) => ({x, y})));
    const point = floorPoint(box);
    await altClick(first, point.x, point.y);
    const table = await waitForTable(first);
    const views = ['views.split', 'views.divider', 'views.probe', 'views.probeX', 'views.probeY',
                   'views.difference'];
    const values = await Promise.all(views.map((name) => tableValue(first, name)));
    assert.deepEqual([values[0], values[2], values[5]], [true, true, false]);
    assert.ok(Math.abs(values[1] - 0.3) < 1e-9, `the divider is at ${values[1]}`);
    const shot = await picture(first);

    await first.page.click('#share');
    await first.page.waitForFunction(() => document.getElementById('share-status')?.dataset.kind === 'shared',
                                     null, {timeout: deadlineMs});
    const link = await first.page.inputValue('#share-address');
    const second = await openDemo(context, link);
    await second.page.waitForFunction(() => document.getElementById('share-status')?.dataset.kind === 'opened',
                                      null, {timeout: deadlineMs});
    assert.deepEqual(await Promise.all(views.map((name) => tableValue(second, name))), values);
    assert.deepEqual(await waitForTable(second, (t) => t.where === table.where), table);
    assert.ok(largestDifference(await picture(second), shot) <= 1, 'the shared picture differs');
    assert.deepEqual(await second.page.$$eval('#views-overlay .view-label:not([hidden])',
                                              (labels) => labels.map((l) => l.textContent)),
                     ['Gouraud: per vertex', 'Phong: per fragment']);
    assert.deepEqual([...first.problems, ...second.problems], []);
    await context.close();
});
