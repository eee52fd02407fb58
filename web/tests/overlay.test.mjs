// The line over the canvas: hidden while the picture shows the text in the
// editor, and saying what it shows otherwise (the last working programs,
// none, or a stopped demo). It lies over the canvas, outside the picture.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {canvasPicture, openDemo, waitForConsole} from '../support/demo-page.mjs';
import {editLine, lineInBlock, served} from '../support/editor-page.mjs';
import {litBounds} from '../support/images.mjs';
import {useBrowserSession} from '../support/session.mjs';

const session = useBrowserSession();

function overlay(demo) {
    return demo.page.evaluate(() => {
        const element = document.getElementById('canvas-overlay');
        const box = element.getBoundingClientRect();
        const canvas = document.getElementById('canvas').getBoundingClientRect();
        const shown = getComputedStyle(element).display !== 'none';
        return {text: element.textContent, shown,
                over: shown && box.left >= canvas.left && box.top >= canvas.top &&
                      box.right <= canvas.right && box.bottom <= canvas.bottom};
    });
}

async function problemCount(demo) {
    return demo.page.evaluate((page) => {
        const build = page.latestBuild();
        return build.records.filter((record) => !record.summary).length + build.omitted;
    }, demo.pageModule);
}

const problems = (n) => `${n} problem${n === 1 ? '' : 's'}`;

test('hidden while the text builds; the last working programs while it has errors; hidden again once fixed', async () => {
    const demo = await openDemo(session.context, session.url);
    assert.deepEqual(await overlay(demo), {text: '', shown: false, over: false});
    const line = lineInBlock('fragmentShader_PhongPhong', 'fragColor = applyTextureMap');
    await editLine(demo, line, [{text: ' oops;'}]);
    const shown = await overlay(demo);
    // One typo in a block of one program is one problem: the compile's
    // headline and the link's line after it follow from it.
    assert.equal(shown.text, 'showing the last working programs: 1 problem');
    assert.equal(await problemCount(demo), 1);
    assert.ok(shown.shown && shown.over, JSON.stringify(shown));
    await editLine(demo, line, Array(6).fill('Backspace'));
    assert.deepEqual(await overlay(demo), {text: '', shown: false, over: false});
    await demo.page.close();
});

test('no working program when none could be built', async () => {
    const url = await session.serve({'Vantrel.glsl': null});
    const demo = await openDemo(session.context, url);
    const shown = await overlay(demo);
    assert.equal(shown.text, `no working program: ${problems(await problemCount(demo))}`);
    assert.ok(shown.shown && shown.over);
    await demo.page.close();
});

test('the working program, drawn, when only one program built', async () => {
    const line = 'fragColor = applyTextureMap(vec4(color';
    const file = served.replace(line, 'oops; ' + line);
    assert.notEqual(file, served);
    const demo = await openDemo(session.context, await session.serve({'Vantrel.glsl': file}));
    const shown = await overlay(demo);
    assert.equal(shown.text, 'only the Gouraud program works and is drawn: 1 problem');
    assert.ok(shown.shown && shown.over);
    assert.ok(litBounds(await canvasPicture(demo)).right >= 0, 'the Gouraud program draws nothing');
    await demo.page.close();
});

test('stopped after Escape', async () => {
    const demo = await openDemo(session.context, session.url);
    await demo.page.keyboard.press('Escape');
    await waitForConsole(demo, 'The demo has stopped (Escape).');
    const shown = await overlay(demo);
    assert.equal(shown.text, 'stopped (Escape): reload the page to start again');
    assert.ok(shown.shown && shown.over);
    await demo.page.close();
});
