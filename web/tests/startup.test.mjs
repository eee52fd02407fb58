// Start-up of the page: the console panel shows the demo's start-up text
// (the driver lines as WebGL reports them, the help text exactly as the
// desktop prints it, no error of the shipped shader file), the canvas has
// the keys, and the key table lists every key of the demo.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {consoleText, openDemo} from '../support/demo-page.mjs';
import {useBrowserSession} from '../support/session.mjs';

const session = useBrowserSession();

const helpText =
    "Press 'r' or 'R' (Run) to toggle(off and on) running the animation.\n" +
    'Press arrow keys to adjust the view direction.\n   ' +
    "Press 'w' or 'W' (wireframe) to toggle whether wireframe or fill mode.\n" +
    "Press 'M' (mesh) to increase the mesh resolution.\n" +
    "Press 'm' (mesh) to decrease the mesh resolution.\n" +
    "Press 'X' (faster) or 'x' (slower) to speed up or slow down the animation.\n" +
    'Press ESCAPE to exit.\n' +
    "Press 'P' key (Phong) to toggle using Phong shading and Gouraud shading.\n" +
    "Press 'E' key (Emissive) to toggle rendering Emissive light.\n" +
    "Press 'A' key (Ambient) to toggle rendering Ambient light.\n" +
    "Press 'D' key (Diffuse) to toggle rendering Diffuse light.\n" +
    "Press 'S' key (Specular) to toggle rendering Specular light.\n" +
    "Press 'F' key (Fresnel) to toggle using Schlick-Fresnel factor.\n" +
    "Press 'V' key (Viewer) to toggle using a local viewer.\n" +
    "Press 'H' key to enable, 'h' to disable, the halfway vector method (Halfway).\n" +
    'Press ESCAPE to exit.\n';

test('the panel shows the driver lines, the GLEW line and the help text, and nothing else', async () => {
    const demo = await openDemo(session.context, session.url);
    const text = await consoleText(demo);
    const lines = text.split('\n');
    assert.match(lines[0], /^Renderer: \S.*$/);
    assert.match(lines[1], /^OpenGL version supported OpenGL ES 3\.0 \(WebGL 2\.0.*\)$/);
    assert.match(lines[2], /^Supported GLSL version is OpenGL ES GLSL ES 3\.00 .*\.$/);
    assert.equal(lines[3], 'Using GLEW version 1.10.0.');
    assert.equal(lines[4], '-'.repeat(30));
    const driverLines = lines.slice(0, 5).join('\n') + '\n';
    assert.equal(text, driverLines + helpText);
    assert.deepEqual(demo.problems, []);
    await demo.page.close();
});

test('the canvas has the keyboard focus at load, at 800x600 CSS pixels', async () => {
    const demo = await openDemo(session.context, session.url);
    const focused = await demo.page.evaluate(() => document.activeElement.id);
    assert.equal(focused, 'canvas');
    const size = await demo.page.evaluate(() => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return [r.width, r.height, c.width, c.height];
    });
    assert.deepEqual(size, [800, 600, 800, 600]);
    await demo.page.close();
});

test('other parts of the page reach the demo through the page\'s main module', async () => {
    const demo = await openDemo(session.context, session.url);
    const reached = await demo.page.evaluate(async () => {
        const page = await import('./glintara-page.mjs');
        await page.whenRunning;
        // Any exported C function; the string argument goes through ccall.
        return page.callDemo('glintara_frames_drawn', 'text for the demo');
    });
    assert.ok(Number.isInteger(reached) && reached > 0, `callDemo gave ${reached}`);
    await demo.page.close();
});

test('the key table names every key the demo takes', async () => {
    const demo = await openDemo(session.context, session.url, {waitForFrames: false});
    const keys = await demo.page.$$eval('#keys th', (cells) => cells.map((c) => c.textContent));
    const table = keys.join(' | ');
    for (const key of ['R', 'X / Shift+X', 'Arrow keys', 'W', 'C', 'M / Shift+M', 'P', 'E', 'A',
                       'D', 'S', 'F', 'V', 'Shift+H / H', '1, 2, 3, 4', 'Escape']) {
        assert.ok(keys.includes(key), `no row for ${key} in: ${table}`);
    }
    await demo.page.close();
});

test('a flood of lines keeps the panel\'s first lines and the newest, and counts the rest', async () => {
    const demo = await openDemo(session.context, session.url);
    const startText = await consoleText(demo);
    const startLines = startText.split('\n').length - 1;
    const shown = await demo.page.evaluate(([page, start]) => {
        for (let i = 0; i < 6000 - start; i++) page.appendConsole(`line ${i}`, 'stdout');
        const lines = document.getElementById('console').textContent.split('\n');
        return {count: lines.length - 1, head: lines.slice(0, 300).join('\n'), note: lines[300],
                last: lines[lines.length - 2]};
    }, [demo.pageModule, startLines]);
    assert.equal(shown.count, 5001);
    assert.ok(startText.startsWith(shown.head.slice(0, startText.length - 1)));
    assert.equal(shown.note, '[1000 more lines not shown]');
    assert.equal(shown.last, `line ${6000 - startLines - 1}`);
    await demo.page.close();
});

test('the page leaves the demo and its own parts off window', async () => {
    const demo = await openDemo(session.context, session.url);
    const globals = await demo.page.evaluate(() => ({
        Module: typeof window.Module, glintaraPage: typeof window.glintaraPage,
        glintaraEditor: typeof window.glintaraEditor, createGlintara: typeof window.createGlintara,
    }));
    assert.deepEqual(globals, {Module: 'undefined', glintaraPage: 'undefined',
                               glintaraEditor: 'undefined', createGlintara: 'undefined'});
    await demo.page.close();
});
