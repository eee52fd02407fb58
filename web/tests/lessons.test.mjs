// The Lessons tab: one lesson end to end (Start keeps the reader's own edit
// aside, a wrong fix still fails with the differing term at the worst pixel
// named, the right fix matches, progress survives a reload, the reader's
// edit comes back on leaving), and a lesson shared by link opens started.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import zlib from 'node:zlib';

import {openDemo, reloadDemo} from '../support/demo-page.mjs';
import {deadlineMs, download, editLine, lineInBlock} from '../support/editor-page.mjs';
import {useBrowserSession} from '../support/session.mjs';

const session = useBrowserSession();
const keepKey = 'glintara:Vantrel.glsl';
const mineLine = lineInBlock('fragmentShader_PhongGouraud', 'fragColor = applyTextureMap');
// The diffuse lesson's broken line stands where the shipped one does.
const diffuseLine = lineInBlock('calcPhongLighting',
                                'lightColor += diffuse * Lights[i].DiffuseColor * max(nDotL, 0.0)');
const wrongFactor = ' * max(nDotV, 0.0);';
const rightFactor = ' * max(nDotL, 0.0);';
const differsInDiffuse =
    /^\d+ pixels differ; at this pixel your diffuse term is \d\.\d\d, the model's \d\.\d\d$/;

const editorText = async (demo) => (await download(demo)).toString('utf8');
const kept = (demo) => demo.page.evaluate((key) => localStorage.getItem(key), keepKey);
const result = (demo) => demo.page.textContent('#lesson-result');
const checks = (demo) => demo.page.evaluate(
    () => Number(document.getElementById('lessons-box').dataset.checks ?? '0'));

async function waitForCheck(demo, after) {
    await demo.page.waitForFunction(
        (n) => Number(document.getElementById('lessons-box').dataset.checks ?? '0') > n, after,
        {timeout: deadlineMs * 6});
    return result(demo);
}

async function openLesson(demo, name) {
    await demo.page.click('#lessons-tab');
    await demo.page.click(`#lessons-list button[data-lesson="${name}"]`, {timeout: deadlineMs});
}

test('a lesson end to end: start, a wrong fix named, the right fix, progress, the own edit back', async () => {
    const context = await session.browser.newContext();
    try {
        const demo = await openDemo(context, session.url);
        await editLine(demo, mineLine, [{text: ' // mine'}]);
        const mine = await editorText(demo);
        assert.equal(await kept(demo), mine);

        await openLesson(demo, 'diffuse');
        assert.match(await demo.page.textContent('#lesson-title'), /Lambert/);
        assert.ok(await demo.page.$$eval('#lesson-text p', (ps) => ps.length) > 1);
        let before = await checks(demo);
        await demo.page.click('#lesson-start');
        assert.match(await waitForCheck(demo, before), differsInDiffuse);
        assert.ok(await demo.page.isVisible('#lesson-pixel'), 'the worst pixel is not marked');
        assert.match(await demo.page.textContent('#lesson-pixel-note'), /^The pixel that differs most/);
        const starting = await editorText(demo);
        assert.notEqual(starting, mine);
        assert.equal(await kept(demo), mine, 'the lesson wrote over the reader\'s kept edit');

        before = await checks(demo);
        await editLine(demo, diffuseLine, ['Backspace', {text: wrongFactor}]);
        assert.match(await waitForCheck(demo, before), differsInDiffuse);

        before = await checks(demo);
        await editLine(demo, diffuseLine,
                       [...Array(wrongFactor.length).fill('Backspace'), {text: rightFactor}]);
        assert.equal(await waitForCheck(demo, before), 'matches the shipped shaders');
        assert.equal(await demo.page.isVisible('#lesson-pixel'), false);
        assert.equal(await demo.page.getAttribute('#lessons-list li:has(button[data-lesson="diffuse"])',
                                                  'data-passed'), '1');
        const fixed = await editorText(demo);

        await demo.page.click('#lesson-leave');
        assert.equal(await editorText(demo), mine);
        assert.equal(await kept(demo), mine);

        await reloadDemo(demo);
        assert.equal(await editorText(demo), mine);
        await openLesson(demo, 'diffuse');
        assert.equal(await demo.page.getAttribute('#lessons-list li:has(button[data-lesson="diffuse"])',
                                                  'data-passed'), '1');
        assert.equal(await demo.page.getAttribute('#lessons-list li:has(button[data-lesson="ambient"])',
                                                  'data-passed'), null);
        before = await checks(demo);
        await demo.page.click('#lesson-start');
        assert.equal(await waitForCheck(demo, before), 'matches the shipped shaders');
        assert.equal(await editorText(demo), fixed, 'the lesson\'s own text is not kept');
        assert.deepEqual(demo.problems, []);
    } finally {
        await context.close();
    }
});

test('"Show the solution" puts the shipped block in, and the check passes', async () => {
    const context = await session.browser.newContext();
    try {
        const demo = await openDemo(context, session.url);
        await openLesson(demo, 'reflection');
        let before = await checks(demo);
        await demo.page.click('#lesson-start');
        assert.match(await waitForCheck(demo, before), /your specular term is 0\.00, the model's/);
        before = await checks(demo);
        await demo.page.click('#lesson-solution');
        assert.equal(await waitForCheck(demo, before), 'matches the shipped shaders');
    } finally {
        await context.close();
    }
});

test('a shared lesson link opens the lesson started, with the link\'s text', async () => {
    const context = await session.browser.newContext();
    try {
        const state = {v: 1, lesson: 'ambient'};
        const fragment = '#share=' +
            zlib.deflateRawSync(Buffer.from(JSON.stringify(state))).toString('base64url');
        const demo = await openDemo(context, session.url + fragment);
        await demo.page.waitForFunction(
            () => document.getElementById('lessons-box').dataset.taken === 'ambient', null,
            {timeout: deadlineMs * 6});
        assert.equal(await demo.page.getAttribute('#lessons-box', 'open'), '');
        assert.match(await waitForCheck(demo, 0),
                     /^\d+ pixels differ; at this pixel your ambient term is /);
        assert.match(await demo.page.textContent('#share-status'), /^Opened from a shared link/);
        assert.equal(await kept(demo), null, 'the link kept a text as the reader\'s edit');

        // The link the page makes now names the lesson beside the text.
        await demo.page.click('#share');
        await demo.page.waitForFunction(
            () => document.getElementById('share-status')?.dataset.kind === 'shared', null,
            {timeout: deadlineMs});
        const link = await demo.page.inputValue('#share-address');
        const shared = JSON.parse(zlib.inflateRawSync(
            Buffer.from(new URL(link).hash.slice('#share='.length), 'base64url')).toString('utf8'));
        assert.equal(shared.lesson, 'ambient');
        assert.equal(shared.text, await editorText(demo));
    } finally {
        await context.close();
    }
});
