// Rebuild time of the page's shader editor: from the last keystroke (the
// typing pause included) and from the end of the pause (when the editor
// hands its text to the demo) to the first frame the demo draws with the
// new programs, and to the end of the rebuild, over repeated edits in
// headless Chromium. Writes one JSON object on stdout.
//
// Timed from outside the page's code, by observers this script adds to the
// page: the editor box's data-pending attribute says when the editor starts
// waiting for the pause (the pause ends pause_ms later), its data-rebuilds
// attribute when it has handed over the text and shown the build (observed
// right after the task that rebuilt), and the demo's frame count, read each
// animation frame, when a frame is drawn after that.
//
//   node web/bench/editor-rebuild.mjs SITE_DIR [RUNS]
//
// Each edit types or removes one blank at the end of a line of the Phong
// fragment shader, filled Phong drawing: both programs are rebuilt in full.
import fs from 'node:fs';
import path from 'node:path';

import {launchBrowser} from '../support/browser.mjs';
import {openDemo, waitForNewFrames} from '../support/demo-page.mjs';
import {startServer} from '../support/server.mjs';

const [siteDir, runsText = '20'] = process.argv.slice(2);
if (!siteDir) {
    console.error('usage: node web/bench/editor-rebuild.mjs SITE_DIR [RUNS]');
    process.exit(2);
}
const runs = Number(runsText);
// The editor's typing pause, as the page says it (a page from before it
// said so waited 300 ms).
const pausePageDidNotSay = 300;
const lines = fs.readFileSync(path.join(siteDir, 'Vantrel.glsl'), 'utf8').split('\n');
const begin = lines.findIndex((line) => line.endsWith(' fragmentShader_PhongPhong'));
const editLine = lines.findIndex((line, i) => i > begin && line.includes('fragColor =')) + 1;

function percentile(sorted, p) {
    return sorted[Math.min(sorted.length - 1, Math.ceil(p * sorted.length) - 1)];
}

function summary(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return {median_ms: percentile(sorted, 0.5), p95_ms: percentile(sorted, 0.95),
            min_ms: sorted[0], max_ms: sorted[sorted.length - 1]};
}

const server = await startServer(siteDir);
const browser = await launchBrowser();
try {
    const demo = await openDemo(browser.context, server.url);
    const {page} = demo;
    const pauseMs = await page.evaluate((m) => m.typingPauseMs ?? null, demo.pageModule) ??
        pausePageDidNotSay;
    await page.keyboard.press('w');
    await page.keyboard.press('p');
    await waitForNewFrames(demo);
    await page.click('.cm-content');
    await page.keyboard.press('Control+Home');
    // The editor wraps long lines: each Down moves at most one file line.
    const caretLine = () => page.evaluate(
        () => Number(document.querySelector('.cm-activeLineGutter').textContent));
    for (let at = await caretLine(); at < editLine; at = await caretLine()) {
        for (let i = at; i < editLine; i++) {
            await page.keyboard.press('ArrowDown');
        }
    }
    await page.keyboard.press('End');
    const timings = await page.evaluateHandle((pageModule) => {
        const box = document.getElementById('editor-box');
        const seen = {pauseStart: null, edits: []};
        const waitForFrame = (edit, framesBefore) => {
            if (pageModule.callDemo('glintara_frames_drawn') > framesBefore) {
                edit.firstFrame = performance.now();
            } else {
                requestAnimationFrame(() => waitForFrame(edit, framesBefore));
            }
        };
        new MutationObserver((changes) => {
            const now = performance.now();
            for (const change of changes) {
                if (change.attributeName === 'data-pending' && box.dataset.pending !== undefined) {
                    seen.pauseStart = now;
                } else if (change.attributeName === 'data-rebuilds') {
                    const edit = {pauseStart: seen.pauseStart, rebuilt: now, firstFrame: null};
                    seen.edits.push(edit);
                    const framesBefore = pageModule.callDemo('glintara_frames_drawn');
                    requestAnimationFrame(() => waitForFrame(edit, framesBefore));
                }
            }
        }).observe(box, {attributes: true, attributeFilter: ['data-pending', 'data-rebuilds']});
        return seen;
    }, demo.pageModule);
    // One edit more than measured: the first rebuild also warms up.
    for (let run = 0; run <= runs; run++) {
        await page.keyboard.press(run % 2 === 0 ? 'Space' : 'Backspace');
        await page.waitForFunction(
            ([seen, count]) => seen.edits.length >= count && seen.edits[count - 1].firstFrame !== null,
            [timings, run + 1], {timeout: 60000});
    }
    const records = (await page.evaluate((seen) => seen.edits, timings)).slice(1);
    const pauseEnd = (r) => r.pauseStart + pauseMs;
    const toFrame = records.map((r) => r.firstFrame - pauseEnd(r));
    const rebuild = records.map((r) => r.rebuilt - pauseEnd(r));
    const fromKeystroke = records.map((r) => r.firstFrame - r.pauseStart);
    const status = await page.textContent('#editor-status');
    if (!/Gouraud and Phong programs rebuilt/.test(status)) {
        throw new Error(`the rebuilds did not build both programs: ${status}`);
    }
    console.log(JSON.stringify({
        runs: records.length,
        pause_ms: pauseMs,
        keystroke_to_first_frame: summary(fromKeystroke),
        to_first_frame: summary(toFrame),
        rebuild_call: summary(rebuild),
        browser: await page.evaluate(() => navigator.userAgent),
    }, null, 2));
} finally {
    await browser.close();
    await server.close();
}
