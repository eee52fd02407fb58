// The parameter panel under the canvas: closed at first, it holds a field
// for every parameter of the demo's exported list; a colour changed in it
// draws exactly what the same change through glintara_param_set draws; a
// key pressed in the picture shows in it; Reset all brings back the
// untouched picture; and keys typed into its fields reach neither the
// demo nor the shader editor. Opening it (its tab, in the editor's place)
// moves neither the canvas nor the pane it shares with the editor.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {canvasPicture, openDemo, pressKeys, waitForNewFrames} from '../support/demo-page.mjs';
import {differingPixels} from '../support/images.mjs';
import {useBrowserSession} from '../support/session.mjs';

const session = useBrowserSession();

async function exportedList(demo) {
    return demo.page.evaluate(
        (page) => JSON.parse(page.callDemoText('glintara_params_list')), demo.pageModule);
}

async function parameter(demo, name) {
    return demo.page.evaluate(([page, n]) => JSON.parse(page.callDemoText('glintara_param_get', n)),
                              [demo.pageModule, name]);
}

async function setThroughExport(demo, name, value) {
    const reason = await demo.page.evaluate(
        ([page, n, v]) => page.callDemoText('glintara_param_set', n, JSON.stringify(v)),
        [demo.pageModule, name, value]);
    assert.equal(reason, '');
    await waitForNewFrames(demo);
}

async function waitForPanel(demo) {
    await demo.page.waitForSelector('#panel-box .lil-root [data-parameter]',
                                    {state: 'attached'});
}

// The panel opens with its tab, in the editor's place.
async function openPanel(demo) {
    await waitForPanel(demo);
    await demo.page.click('#tab-parameters');
    await demo.page.waitForSelector('#panel-box .lil-root:not(.lil-closed)');
}

// The canvas's picture with the page scrolled back to its top: a click in
// the open panel below the canvas may scroll the page.
async function picture(demo) {
    await demo.page.evaluate(() => window.scrollTo(0, 0));
    return canvasPicture(demo);
}

async function boxes(page) {
    return page.evaluate(() => {
        const box = (id) => {
            const r = document.getElementById(id).getBoundingClientRect();
            return {left: r.left, top: r.top, width: r.width, height: r.height};
        };
        return {canvas: box('canvas'), pane: box('work-pane')};
    });
}

test('the panel starts closed and has a field for every exported parameter', async () => {
    const demo = await openDemo(session.context, session.url);
    await waitForPanel(demo);
    const list = await exportedList(demo);
    assert.ok(list.length > 50, `only ${list.length} parameters`);
    const shown = await demo.page.evaluate(() => [...new Set(
        [...document.querySelectorAll('#panel-box [data-parameter]')].map((e) => e.dataset.parameter))]);
    assert.deepEqual(shown.sort(), list.map((p) => p.name).sort());
    const folders = await demo.page.evaluate(() => [...document.querySelectorAll(
        '#panel-box .lil-root > .lil-children > .lil-gui > .lil-title')].map((e) => e.textContent));
    assert.deepEqual(folders, ['Shading', 'Lights', 'Materials', 'View', 'Views']);
    assert.ok(await demo.page.evaluate(
        () => document.querySelector('#panel-box .lil-root').classList.contains('lil-closed')));

    const before = await boxes(demo.page);
    await openPanel(demo);
    assert.deepEqual(await boxes(demo.page), before,
                     'opening the panel moved the canvas or the pane it shares with the editor');
    assert.equal(await demo.page.isVisible('#editor-box'), false, 'the editor is not in the panel\'s place');
    assert.deepEqual(demo.problems, []);
    await demo.page.close();
});

test('a colour changed in the panel draws what the same change through the export draws',
     async () => {
    const demo = await openDemo(session.context, session.url);
    await openPanel(demo);
    const untouched = await picture(demo);
    await demo.page.evaluate(() => {
        const input = document.querySelector(
            '#panel-box [data-parameter="lights[0].diffuse"] input[type="color"]');
        input.value = '#ff0000';
        input.dispatchEvent(new Event('input', {bubbles: true}));
    });
    await waitForNewFrames(demo);
    assert.deepEqual(await parameter(demo, 'lights[0].diffuse'), [1, 0, 0]);
    const throughPanel = await picture(demo);
    assert.ok(differingPixels(untouched, throughPanel, 0) > 100, 'the red light changed nothing');

    await setThroughExport(demo, 'lights[0].diffuse', [0.4, 0.4, 0.4]);
    assert.equal(differingPixels(untouched, await picture(demo), 0), 0);
    await setThroughExport(demo, 'lights[0].diffuse', [1, 0, 0]);
    assert.equal(differingPixels(throughPanel, await picture(demo), 0), 0);
    assert.deepEqual(demo.problems, []);
    await demo.page.close();
});

test('a key pressed in the picture shows in the panel', async () => {
    const demo = await openDemo(session.context, session.url);
    await openPanel(demo);
    const specular = '#panel-box [data-parameter="shading.specular"] input[type="checkbox"]';
    assert.equal(await demo.page.isChecked(specular), true);
    await demo.page.focus('#canvas');
    await pressKeys(demo, ['s', 'Shift+M']);
    await demo.page.waitForFunction((selector) => !document.querySelector(selector).checked,
                                    specular);
    assert.equal(await parameter(demo, 'shading.specular'), false);
    const mesh = '#panel-box [data-parameter="shading.meshResolution"] input';
    await demo.page.waitForFunction((selector) => document.querySelector(selector).value === '5',
                                    mesh);
    await demo.page.close();
});

test('Reset all brings back the untouched picture', async () => {
    const demo = await openDemo(session.context, session.url);
    await openPanel(demo);
    const untouched = await picture(demo);
    await demo.page.click('#panel-box [data-parameter="shading.specular"] input');
    await demo.page.click('#panel-box [data-parameter="shading.fill"] input');
    await setThroughExport(demo, 'materials.floor.diffuse', [0, 0, 1]);
    await setThroughExport(demo, 'view.elevation', 60);
    await setThroughExport(demo, 'shading.meshResolution', 20);
    assert.ok(differingPixels(untouched, await picture(demo), 0) > 1000);

    await demo.page.click('#panel-box .lil-root > .lil-children > .lil-controller.lil-function button');
    await waitForNewFrames(demo);
    assert.equal(differingPixels(untouched, await picture(demo), 0), 0);
    // The tests' pin sets the animation phase anew before every frame.
    for (const p of await exportedList(demo)) {
        if (p.name !== 'view.animationPhase') {
            assert.deepEqual(p.value, p.start, p.name);
        }
    }
    assert.equal(await demo.page.isChecked(
        '#panel-box [data-parameter="shading.specular"] input'), true);
    await demo.page.close();
});

test('keys typed into a panel field reach neither the demo nor the editor', async () => {
    const demo = await openDemo(session.context, session.url);
    await openPanel(demo);
    const editorText = () => demo.page.evaluate(
        () => document.querySelector('#editor .cm-content').textContent);
    const textBefore = await editorText();
    const shown = await picture(demo);
    const field = '#panel-box [data-parameter="shading.meshResolution"] input';
    await demo.page.click(field);
    // Demo keys (S, W, P, E, 1 is not: a digit is the field's), the
    // arrows that move the field's caret, and Escape.
    for (const key of ['s', 'w', 'p', 'e', 'r', 'ArrowLeft', 'ArrowRight', 'Escape']) {
        await demo.page.keyboard.press(key);
    }
    await waitForNewFrames(demo);
    assert.equal(await parameter(demo, 'shading.specular'), true);
    assert.equal(await parameter(demo, 'shading.fill'), false);
    assert.equal(await parameter(demo, 'shading.gouraud'), true);
    assert.equal(await parameter(demo, 'view.animation'), true);
    assert.equal(await editorText(), textBefore);
    assert.equal(differingPixels(shown, await picture(demo), 0), 0);
    assert.ok(await demo.page.evaluate((page) => !page.isStopped(), demo.pageModule),
              'Escape in the field stopped the demo');

    // Back in the picture, the keys are the demo's.
    await demo.page.focus('#canvas');
    await pressKeys(demo, ['s']);
    assert.equal(await parameter(demo, 'shading.specular'), false);
    assert.deepEqual(demo.problems, []);
    await demo.page.close();
});
