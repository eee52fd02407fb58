// The picture's tools and what is said over it: the line naming the mouse
// controls until the first drag, wheel or key; the frame-time readout, off
// until ticked; Save picture, a PNG of the drawing buffer named after the
// state; full screen, where a refusal changes nothing else; and the dark
// theme that follows the system's colour scheme, the editor's included.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {PNG} from 'pngjs';
import fs from 'node:fs';
import {canvasPicture, canvasSize, openDemo, pressKeys, waitForNewFrames} from '../support/demo-page.mjs';
import {differingPixels} from '../support/images.mjs';
import {useBrowserSession} from '../support/session.mjs';

const session = useBrowserSession();

const hintShown = (page) => page.isVisible('#canvas-hint');

for (const [what, act] of [
    ['a key', (page) => page.keyboard.press('r')],
    ['a wheel turn', async (page) => {
        const box = await page.locator('#canvas').boundingBox();
        await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
        await page.mouse.wheel(0, 100);
    }],
    ['a drag', async (page) => {
        const box = await page.locator('#canvas').boundingBox();
        await page.mouse.move(box.x + 100, box.y + 100);
        await page.mouse.down();
        await page.mouse.move(box.x + 160, box.y + 110, {steps: 4});
        await page.mouse.up();
    }],
]) {
    test(`the mouse controls are named over the picture until ${what}`, async () => {
        const demo = await openDemo(session.context, session.url);
        const {page} = demo;
        assert.equal(await hintShown(page), true);
        const text = await page.textContent('#canvas-hint');
        for (const word of [/drag/i, /wheel/i, /double-click/i, /\bLit\b/]) {
            assert.match(text, word);
        }
        await act(page);
        await page.waitForFunction(() => document.getElementById('canvas-hint').hidden);
        assert.deepEqual(demo.problems, []);
        await page.close();
    });
}

test('the frame-time readout is off at first and, ticked, shows the mean frame time in ms', async () => {
    const demo = await openDemo(session.context, session.url);
    const {page} = demo;
    assert.equal(await page.isChecked('#frame-time-on'), false);
    assert.equal(await page.textContent('#frame-time'), '');
    await page.check('#frame-time-on');
    await page.waitForFunction(() => /^\d+\.\d ms$/.test(document.getElementById('frame-time').textContent),
                               null, {timeout: 10000});
    const shown = parseFloat(await page.textContent('#frame-time'));
    assert.ok(shown > 0 && shown < 1000, `${shown} ms`);
    await page.uncheck('#frame-time-on');
    await page.waitForFunction(() => document.getElementById('frame-time').textContent === '');
    assert.deepEqual(demo.problems, []);
    await page.close();
});

test('Save picture gives a PNG of the drawing buffer, equal to the canvas, named after the state', async () => {
    for (const [keys, name] of [[['w', 'p'], 'glintara-phong-filled.png'], [[], 'glintara-gouraud-outlines.png']]) {
        const demo = await openDemo(session.context, session.url);
        const {page} = demo;
        await page.click('#canvas');
        await pressKeys(demo, keys);
        const [file] = await Promise.all([page.waitForEvent('download'), page.click('#save-picture')]);
        assert.equal(file.suggestedFilename(), name);
        const saved = PNG.sync.read(fs.readFileSync(await file.path()));
        const size = await canvasSize(demo);
        assert.deepEqual([saved.width, saved.height], [size.width, size.height]);
        // The animation's phase is pinned: the saved frame and the one on
        // the screen are the same picture.
        const shown = await canvasPicture(demo);
        assert.ok(differingPixels(saved, shown) <= 0.001 * saved.width * saved.height,
                  `${differingPixels(saved, shown)} pixels differ from the canvas`);
        assert.ok(saved.data.some((v, i) => i % 4 !== 3 && v > 40), 'the saved picture is black');
        assert.match(await page.textContent('#picture-note'), new RegExp(name.replace('.', '\\.')));
        assert.deepEqual(demo.problems, []);
        await page.close();
    }
});

// Everything a refused full screen must leave as it was.
function pageState(demo) {
    return demo.page.evaluate((m) => {
        const box = (id) => JSON.stringify(document.getElementById(id).getBoundingClientRect());
        const c = document.getElementById('canvas');
        return {canvas: box('canvas'), pane: box('work-pane'), buffer: [c.width, c.height],
                scroll: [scrollX, scrollY],
                // Every table value but the animation's phase, which moves each frame.
                table: JSON.stringify(JSON.parse(m.callDemoText('glintara_params_list'))
                    .filter((p) => p.name !== 'view.animationPhase').map((p) => [p.name, p.value])),
                fullscreen: document.fullscreenElement,
                focus: document.activeElement.id, stopped: m.isStopped()};
    }, demo.pageModule);
}

test('full screen shows the picture alone, and a refusal by the browser changes nothing else', async () => {
    const demo = await openDemo(session.context, session.url);
    await demo.page.click('#full-screen');
    await demo.page.waitForFunction(() => document.fullscreenElement?.id === 'canvas-box');
    await demo.page.evaluate(() => document.exitFullscreen());
    await demo.page.close();

    const context = await session.browser.browser.newContext({viewport: {width: 1400, height: 900}});
    await context.addInitScript(() => {
        Element.prototype.requestFullscreen = function () {
            return Promise.reject(new TypeError('Permissions check failed'));
        };
    });
    const refused = await openDemo(context, session.url);
    await refused.page.click('#canvas');
    await waitForNewFrames(refused);
    const before = await pageState(refused);
    await refused.page.click('#full-screen');
    await refused.page.waitForFunction(() => /refused/.test(document.getElementById('picture-note').textContent));
    await waitForNewFrames(refused);
    const after = await pageState(refused);
    assert.deepEqual({...after, focus: before.focus}, before);
    assert.deepEqual(refused.problems, []);
    await context.close();
});

// Lightness (0 to 1) of a CSS colour rgb(...).
function lightness(colour) {
    const [r, g, b] = colour.match(/\d+(\.\d+)?/g).map(Number);
    return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
}

function colours(page) {
    return page.evaluate(() => {
        const style = (selector) => getComputedStyle(document.querySelector(selector));
        // The colour behind an element: its own or the nearest one behind.
        const ground = (selector) => {
            for (let e = document.querySelector(selector); e !== null; e = e.parentElement) {
                const colour = getComputedStyle(e).backgroundColor;
                if (colour !== 'rgba(0, 0, 0, 0)' && colour !== 'transparent') return colour;
            }
            return 'rgb(255, 255, 255)';
        };
        return {page: style('body').backgroundColor, text: style('body').color,
                editor: ground('#editor .cm-content'),
                editorText: style('#editor .cm-content').color,
                gutter: style('#editor .cm-gutters').backgroundColor};
    });
}

test('the page and the editor follow the system\'s dark colour scheme, and back', async () => {
    const demo = await openDemo(session.context, session.url);
    const {page} = demo;
    const light = await colours(page);
    assert.ok(lightness(light.page) > 0.8 && lightness(light.editor) > 0.8, JSON.stringify(light));
    await page.emulateMedia({colorScheme: 'dark'});
    await page.waitForFunction(() => getComputedStyle(document.body).backgroundColor !== 'rgb(244, 244, 244)');
    const dark = await colours(page);
    for (const part of ['page', 'editor', 'gutter']) {
        assert.ok(lightness(dark[part]) < 0.2, `${part} is ${dark[part]} in the dark theme`);
    }
    for (const part of ['text', 'editorText']) {
        assert.ok(lightness(dark[part]) > 0.6, `${part} is ${dark[part]} in the dark theme`);
    }
    await page.emulateMedia({colorScheme: 'light'});
    await page.waitForFunction(() => getComputedStyle(document.body).backgroundColor === 'rgb(244, 244, 244)');
    assert.deepEqual(await colours(page), light);
    assert.deepEqual(demo.problems, []);
    await page.close();
});
