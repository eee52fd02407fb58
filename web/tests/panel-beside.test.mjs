// The parameter panel beside the picture: at the common laptop screens, a
// change made in the panel as a reader makes it (the Parameters tab, the
// folders opened, a value typed or a slider clicked) leaves the whole
// canvas in view and changes the picture; and every number shows as many
// decimals as its step has.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {canvasPicture, openDemo, pressKeys, waitForNewFrames} from '../support/demo-page.mjs';
import {differingPixels} from '../support/images.mjs';
import {useBrowserSession} from '../support/session.mjs';

const session = useBrowserSession();

function exportedList(demo) {
    return demo.page.evaluate(
        (page) => JSON.parse(page.callDemoText('glintara_params_list')), demo.pageModule);
}

// The canvas's box and the page's scroll, read after every step.
async function assertCanvasInView(page, step) {
    const seen = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return {left: r.left, top: r.top, right: r.right, bottom: r.bottom,
                width: innerWidth, height: innerHeight};
    });
    assert.ok(seen.left >= 0 && seen.top >= 0 && seen.right <= seen.width &&
              seen.bottom <= seen.height,
              `after ${step} the canvas at ${JSON.stringify(seen)} is not wholly in view`);
}

async function openParameters(demo) {
    await demo.page.waitForSelector('#panel-box .lil-root [data-parameter]', {state: 'attached'});
    await demo.page.click('#tab-parameters');
    await demo.page.waitForSelector('#panel-box .lil-root:not(.lil-closed)');
}

// Opens, outermost first, the closed folders around parameter `name`, each
// by a click on its title as a reader would (who scrolls the panel, not
// the page, to a title below its edge).
async function revealParameter(demo, name) {
    for (;;) {
        const title = await demo.page.evaluateHandle((n) => {
            const field = document.querySelector(`#panel-box [data-parameter="${n}"]`);
            const closed = [];
            for (let gui = field.closest('.lil-gui'); gui !== null;
                 gui = gui.parentElement.closest('.lil-gui')) {
                if (gui.classList.contains('lil-closed')) closed.unshift(gui);
            }
            return closed.length === 0 ? null : closed[0].querySelector(':scope > .lil-title');
        }, name);
        const element = title.asElement();
        if (element === null) return;
        await wheelPanelTo(demo.page, element);
        await element.click();
        // A folder opens in a short animation; a reader clicks what is
        // inside once it shows.
        // (lil-gui starts the animation in the next display refresh).
        await demo.page.evaluate(() => new Promise((done) => requestAnimationFrame(
            () => requestAnimationFrame(done))));
        await demo.page.waitForFunction(() => document.querySelector('#panel-box .lil-transition') === null);
    }
}

// Turns the wheel over the panel until `element` shows inside it, as a
// reader scrolls: wherever the pointer stands, sliders included, the wheel
// scrolls the panel and changes no value.
async function wheelPanelTo(page, element) {
    let panel;
    let at;
    for (let turns = 0; turns < 50; turns++) {
        [panel, at] = await Promise.all([page.locator('#panel-box').boundingBox(), element.boundingBox()]);
        // Its middle in view is enough for a click (the panel's last row
        // may stand a few pixels past its edge at the end of its scroll).
        const middle = at.y + at.height / 2;
        if (middle >= panel.y && middle <= panel.y + panel.height) return;
        await page.mouse.move(panel.x + panel.width / 2, panel.y + panel.height / 2);
        await page.mouse.wheel(0, at.y < panel.y ? -80 : 80);
        await page.waitForFunction(([e, was]) => e.getBoundingClientRect().y !== was,
                                   [element, at.y], {timeout: 2000}).catch(() => {});
    }
    assert.fail(`the wheel did not bring ${JSON.stringify(at)} into the panel's view ${JSON.stringify(panel)}`);
}

// The number field of parameter `name` (the first, for a triple).
function numberField(name) {
    return `#panel-box [data-parameter="${name}"] input:not([type="range"]):not([type="checkbox"]):not([type="color"])`;
}

const changes = [
    {name: 'lights[3].cutoff', typed: '35'},
    {name: 'materials.floor.exponent', typed: '3'},
];

for (const [width, height] of [[1280, 720], [1440, 900]]) {
    test(`at ${width}x${height} a change in the panel keeps the whole canvas in view and changes the picture`, async () => {
        const context = await session.browser.browser.newContext({viewport: {width, height}});
        const demo = await openDemo(context, session.url);
        const {page} = demo;
        // Filled, per-fragment lighting: the spotlight's cone and the
        // floor's highlight show.
        await page.click('#canvas');
        await pressKeys(demo, ['w', 'p']);
        await openParameters(demo);
        await assertCanvasInView(page, 'opening the panel');
        const values = async () => (await exportedList(demo)).map((p) => [p.name, p.value]);
        for (const {name, typed} of changes) {
            const untouched = await values();
            await revealParameter(demo, name);
            await assertCanvasInView(page, `opening the folders of ${name}`);
            const before = await canvasPicture(demo);
            await wheelPanelTo(page, await page.$(numberField(name)));
            assert.deepEqual(await values(), untouched, 'scrolling the panel changed a value');
            await page.fill(numberField(name), typed);
            await page.press(numberField(name), 'Enter');
            await waitForNewFrames(demo);
            await assertCanvasInView(page, `typing ${typed} for ${name}`);
            const value = await page.evaluate(([m, n]) => JSON.parse(m.callDemoText('glintara_param_get', n)),
                                              [demo.pageModule, name]);
            assert.ok(Math.abs(value - Number(typed)) < 1e-3, `${name} is ${value}`);
            const after = await canvasPicture(demo);
            assert.ok(differingPixels(before, after) > 100, `changing ${name} left the picture as it was`);
        }
        // A click on a slider as well: the cut-off's, near its left end.
        const slider = await page.$(`#panel-box [data-parameter="lights[3].cutoff"] .lil-slider`);
        if (slider !== null) {
            const before = await canvasPicture(demo);
            const box = await slider.boundingBox();
            await page.mouse.click(box.x + box.width * 0.12, box.y + box.height / 2);
            await waitForNewFrames(demo);
            await assertCanvasInView(page, 'a click on the cut-off\'s slider');
            assert.ok(differingPixels(before, await canvasPicture(demo)) > 100,
                      'the slider left the picture as it was');
        }
        assert.deepEqual(demo.problems, []);
        await context.close();
    });
}

// Decimals a number shows for a step, from the step as written.
function decimalsOf(step) {
    const text = String(step);
    if (text.includes('e-')) return Number(text.split('e-')[1]);
    return text.includes('.') ? text.split('.')[1].length : 0;
}

test('every number in the panel shows its step\'s decimals, a typed value too', async () => {
    const demo = await openDemo(session.context, session.url);
    const {page} = demo;
    await openParameters(demo);
    const numbers = (await exportedList(demo)).filter((p) => typeof p.step === 'number' &&
                                                              p.kind !== 'toggle' && p.kind !== 'colour');
    assert.ok(numbers.length > 10, `only ${numbers.length} numbers`);
    const shown = await page.evaluate((names) => Object.fromEntries(names.map((n) => [n,
        [...document.querySelectorAll(`#panel-box [data-parameter="${n}"] input`)]
            .filter((i) => i.type === 'text' || i.type === 'number' || i.type === '')
            .map((i) => i.value)])), numbers.map((p) => p.name));
    for (const p of numbers) {
        const values = Array.isArray(p.value) ? p.value : [p.value];
        assert.deepEqual(shown[p.name], values.map((v) => v.toFixed(decimalsOf(p.step))),
                         `${p.name} (step ${p.step})`);
    }
    // A typed 8 reads back as the demo holds it, at the step's decimals.
    const cutoff = numbers.find((p) => p.name === 'lights[3].cutoff');
    await revealParameter(demo, cutoff.name);
    await page.fill(numberField(cutoff.name), '8');
    await page.press(numberField(cutoff.name), 'Enter');
    await page.click('#canvas');
    await waitForNewFrames(demo);
    assert.equal(await page.inputValue(numberField(cutoff.name)), (8).toFixed(decimalsOf(cutoff.step)));
    assert.deepEqual(demo.problems, []);
    await demo.page.close();
});
