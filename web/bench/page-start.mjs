// The page's size and start: the bytes of each file of the site folder, raw
// and gzipped (web/bench/site-sizes.mjs); the time from navigation to the
// first frame the demo draws, over fresh loads (the test server forbids
// caching, so every load fetches and compiles everything again); and the
// frame time while a storm of pointer moves drags the view, against the
// same span without it. Writes one JSON object on stdout for scripts/bench.
//
//   node web/bench/page-start.mjs SITE_DIR [LOADS] [SECONDS]
import os from 'node:os';

import {launchBrowser} from '../support/browser.mjs';
import {openDemo, waitForNewFrames} from '../support/demo-page.mjs';
import {startServer} from '../support/server.mjs';
import {siteFiles} from './site-sizes.mjs';

const [siteDir, loadsText = '10', secondsText = '4'] = process.argv.slice(2);
if (!siteDir) {
    console.error('usage: node web/bench/page-start.mjs SITE_DIR [LOADS] [SECONDS]');
    process.exit(2);
}
const loads = Number(loadsText);
const spanMs = 1000 * Number(secondsText);

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Milliseconds from the navigation's start to the animation frame in which
// the demo's frame count first is above zero.
async function timeToFirstFrame(context, url) {
    const page = await context.newPage();
    await page.goto(url, {waitUntil: 'commit'});
    const module = await page.waitForFunction(async () => {
        try {
            return await import('./glintara-page.mjs');
        } catch (notYet) {
            return null;
        }
    }, null, {timeout: 120000});
    const ms = await page.evaluate((pageModuleHandle) => new Promise((done) => {
        const look = () => {
            if (pageModuleHandle.isRunning() &&
                pageModuleHandle.callDemo('glintara_frames_drawn') > 0) {
                done(performance.now());
            } else {
                requestAnimationFrame(look);
            }
        };
        look();
    }), module);
    await page.close();
    return ms;
}

// Frames drawn per millisecond of the page's clock over `spanMs`, while
// `during()` runs (it returns once told to stop through the flag).
async function msPerFrame(demo, storm) {
    const first = await demo.page.evaluate((page) => [page.callDemo('glintara_frames_drawn'),
                                                      performance.now()], demo.pageModule);
    if (storm) {
        const cdp = await demo.page.context().newCDPSession(demo.page);
        const box = await demo.page.evaluate(() => {
            const r = document.getElementById('canvas').getBoundingClientRect();
            return {x: r.left + r.width / 2, y: r.top + r.height / 2};
        });
        const send = (type, x, y) => cdp.send('Input.dispatchMouseEvent',
                                               {type, x, y, button: 'left', buttons: 1, clickCount: 1});
        await send('mousePressed', box.x, box.y);
        const until = Date.now() + spanMs;
        let moves = 0;
        while (Date.now() < until) {
            const batch = [];
            for (let i = 0; i < 50; i++, moves++) {
                batch.push(send('mouseMoved', box.x + ((moves * 7) % 120) - 60,
                                box.y + ((moves * 3) % 80) - 40));
            }
            await Promise.all(batch);
        }
        await send('mouseReleased', box.x, box.y);
        demo.moves = moves;
    } else {
        await demo.page.waitForTimeout(spanMs);
    }
    const last = await demo.page.evaluate((page) => [page.callDemo('glintara_frames_drawn'),
                                                     performance.now()], demo.pageModule);
    return (last[1] - first[1]) / (last[0] - first[0]);
}

const server = await startServer(siteDir);
const browser = await launchBrowser();
let result;
try {
    const firstFrameMs = [];
    for (let load = 0; load < loads; load++) {
        firstFrameMs.push(await timeToFirstFrame(browser.context, server.url));
    }
    const demo = await openDemo(browser.context, server.url, {pinPhase: null});
    // Filled Phong at the start's resolution: what a reader drags first.
    await demo.page.keyboard.press('w');
    await demo.page.keyboard.press('p');
    await waitForNewFrames(demo, 10);
    const quiet = await msPerFrame(demo, false);
    const stormy = await msPerFrame(demo, true);
    if (demo.problems.length > 0) throw new Error(`the page reported: ${demo.problems.join('; ')}`);
    result = {
        load_average_1min: os.loadavg()[0],
        cores: os.cpus().length,
        files: siteFiles(siteDir),
        first_frame_ms: firstFrameMs,
        median_first_frame_ms: median(firstFrameMs),
        frame_ms_quiet: quiet,
        frame_ms_pointer_storm: stormy,
        pointer_moves: demo.moves,
        pointer_moves_per_second: demo.moves / (spanMs / 1000),
        seconds_per_span: spanMs / 1000,
        browser: 'Debian chromium, headless, SwiftShader',
    };
} finally {
    await browser.close();
    await server.close();
}
console.log(JSON.stringify(result));
