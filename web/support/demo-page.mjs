// The demo's page as the browser tests meet it: opened in a browser context
// (whose pixel density the context sets), with or without the polygon-mode extension, read through its
// console panel and its canvas, driven through the keyboard.
//
// The page's internals are reached the one way the page offers: its main
// module's exports (`import('./glintara-page.mjs')` in the page, the same
// module instance the page runs), held as a handle in `demo.pageModule`.
import {PNG} from 'pngjs';

export const canvasWidth = 800;
export const canvasHeight = 600;
// tools/glintara_shot's animation phase.
export const picturePhase = 0.3;

// Generous: SwiftShader on a loaded two-core machine is slow.
const startDeadlineMs = 90000;
const frameDeadlineMs = 60000;

// options.withoutPolygonMode: the browser acts as one without the
//   WEBGL_polygon_mode extension (the test-only switch of the fallback).
// options.pinPhase: the animation phase every frame starts from (null: the
//   animation runs freely).
export async function openDemo(context, url, options = {}) {
    const {withoutPolygonMode = false, pinPhase = picturePhase,
           waitForFrames = true} = options;
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
    page.on('console', (message) => {
        if (message.type() === 'error' && !/Failed to load resource/.test(message.text())) {
            problems.push(`console error: ${message.text()}`);
        }
    });
    if (withoutPolygonMode) {
        await page.addInitScript(() => {
            const original = WebGL2RenderingContext.prototype.getExtension;
            WebGL2RenderingContext.prototype.getExtension = function (name) {
                return name === 'WEBGL_polygon_mode' ? null : original.call(this, name);
            };
        });
    }
    await page.goto(url);
    const demo = {page, problems, pageModule: await pageModule(page)};
    if (waitForFrames) {
        await waitForDemoRunning(demo, pinPhase);
    }
    return demo;
}

// A handle to the page's main module (after a navigation, take a new one).
export async function pageModule(page) {
    return page.evaluateHandle(() => import('./glintara-page.mjs'));
}

// The exported functions exist before the runtime is ready, and throw when
// called then: waits for the page's word that it runs, and for its frames.
export async function waitForDemoRunning(demo, pinPhase = picturePhase) {
    await demo.page.waitForFunction(
        (page) => page.isRunning() && page.callDemo('glintara_frames_drawn') > 0,
        demo.pageModule, {timeout: startDeadlineMs});
    if (pinPhase !== null) {
        await demo.page.evaluate(([page, phase]) => page.callDemo('glintara_pin_animation_phase', phase),
                                 [demo.pageModule, pinPhase]);
    }
    await waitForNewFrames(demo);
}

// Reloads the page and waits, as openDemo does, for the demo's frames.
export async function reloadDemo(demo, pinPhase = picturePhase) {
    await demo.page.reload();
    demo.pageModule = await pageModule(demo.page);
    await waitForDemoRunning(demo, pinPhase);
}

// Calls an exported C function of the demo through the page's module.
export async function callDemo(demo, name, ...args) {
    return demo.page.evaluate(([page, called, calledWith]) => page.callDemo(called, ...calledWith),
                              [demo.pageModule, name, args]);
}

export async function framesDrawn(demo) {
    return callDemo(demo, 'glintara_frames_drawn');
}

// Waits until `count` frames more than now have been drawn.
export async function waitForNewFrames(demo, count = 2) {
    const start = await framesDrawn(demo);
    await demo.page.waitForFunction(
        ([page, target]) => page.callDemo('glintara_frames_drawn') >= target,
        [demo.pageModule, start + count], {timeout: frameDeadlineMs, polling: 'raf'});
}

export async function consoleText(demo) {
    return demo.page.evaluate(() => document.getElementById('console').textContent);
}

// Waits until the panel holds `text` (a string or a RegExp).
export async function waitForConsole(demo, text, timeout = startDeadlineMs) {
    await demo.page.waitForFunction((wanted) => {
        const shown = document.getElementById('console').textContent;
        return wanted.regexp ? new RegExp(wanted.regexp).test(shown) : shown.includes(wanted.text);
    }, text instanceof RegExp ? {regexp: text.source} : {text}, {timeout});
}

// Keys in Playwright's names ('w', 'Shift+M', 'ArrowRight'); each press
// goes to the focused page as a user's would. Then a frame is drawn.
export async function pressKeys(demo, keys) {
    for (const key of keys) {
        await demo.page.keyboard.press(key);
    }
    await waitForNewFrames(demo);
}

export async function canvasPicture(demo) {
    const rect = await demo.page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return {x: r.left, y: r.top, width: r.width, height: r.height};
    });
    // In the screen's pixels: twice the CSS size at devicePixelRatio 2.
    const clip = {x: Math.round(rect.x), y: Math.round(rect.y),
                  width: Math.round(rect.width), height: Math.round(rect.height)};
    // The canvas's own picture: without the page's overlays and the line
    // that names the mouse controls over it.
    const png = await demo.page.screenshot({
        clip, scale: 'device', style: '#canvas-overlay, #canvas-hint, #lesson-line, #views-overlay { visibility: hidden; }'});
    return PNG.sync.read(png);
}

// The canvas's drawing-buffer pixels as WebGL holds them, rows top to
// bottom (read right after a frame, inside the frame callback).
export async function canvasSize(demo) {
    return demo.page.evaluate(() => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return {width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height};
    });
}
