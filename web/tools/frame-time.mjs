// Frame time of the web build in headless chromium, at resolution 80 with
// filled polygons and Phong shading, measured by the browser driver: for
// each run a fresh page is opened, brought to that state with the demo's
// keys, left to settle, and its frames counted over a fixed span of the
// page's own clock. Prints JSON (milliseconds a frame, per run and their
// median) for scripts/bench.
//
//   node web/tools/frame-time.mjs SITE_DIR [RUNS] [SECONDS]
import {launchBrowser} from '../support/browser.mjs';
import {openDemo, waitForNewFrames} from '../support/demo-page.mjs';
import {startServer} from '../support/server.mjs';

const [siteDir, runsText = '5', secondsText = '4'] = process.argv.slice(2);
if (!siteDir) {
    console.error('usage: frame-time.mjs SITE_DIR [RUNS] [SECONDS]');
    process.exit(2);
}
const runs = Number(runsText);
const spanMs = 1000 * Number(secondsText);

const server = await startServer(siteDir);
const browser = await launchBrowser();
const perRun = [];
let renderer = '';
try {
    for (let run = 0; run < runs; run++) {
        const demo = await openDemo(browser.context, server.url, {pinPhase: null});
        // W P: filled Phong; Shift+M x 76: resolution 4 to 80.
        for (const key of ['w', 'p', ...Array(76).fill('Shift+M')]) {
            await demo.page.keyboard.press(key);
        }
        await waitForNewFrames(demo, 10);
        const msPerFrame = await demo.page.evaluate(async ([page, span]) => {
            const firstFrame = page.callDemo('glintara_frames_drawn');
            const start = performance.now();
            await new Promise((done) => setTimeout(done, span));
            return (performance.now() - start) / (page.callDemo('glintara_frames_drawn') - firstFrame);
        }, [demo.pageModule, spanMs]);
        renderer = await demo.page.evaluate(() => {
            const gl = document.createElement('canvas').getContext('webgl2');
            const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
            return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'unknown';
        });
        if (demo.problems.length > 0) {
            throw new Error(`the page reported: ${demo.problems.join('; ')}`);
        }
        perRun.push(msPerFrame);
        await demo.page.close();
    }
} finally {
    await browser.close();
    await server.close();
}
const sorted = [...perRun].sort((a, b) => a - b);
const median = sorted.length % 2 ? sorted[(sorted.length - 1) / 2]
    : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
console.log(JSON.stringify({
    state: 'resolution 80, filled, Phong', runs: perRun.length, seconds_per_run: spanMs / 1000,
    ms_per_frame: perRun, median_ms_per_frame: median, renderer,
    browser: 'Debian chromium, headless, SwiftShader', size: '800x600 CSS pixels at ratio 1',
}));
