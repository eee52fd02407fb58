// The shader editor as a workplace at 1280x720: the line being typed stays
// in view while problems come and go (the notes and the problems list keep
// fixed places), a click on a problem brings its line to the middle of the
// view, Ctrl+F opens CodeMirror's search, a Share message leaves the
// editor where it was, and Escape then Tab takes the focus out of it.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {openDemo} from '../support/demo-page.mjs';
import {editLine, lineInBlock, rebuildCount, waitForRebuilds} from '../support/editor-page.mjs';
import {useBrowserSession} from '../support/session.mjs';

const session = useBrowserSession();
// A statement of the Phong fragment block, in the middle of the file.
const phongLine = lineInBlock('fragmentShader_PhongPhong', 'fragColor =');
// A line of the shared lighting block far below it.
const sharedLine = lineInBlock('calcPhongLighting', 'return');

async function openAt(width, height) {
    const context = await session.browser.browser.newContext({viewport: {width, height}});
    return {context, demo: await openDemo(context, session.url)};
}

function editorBox(page) {
    return page.evaluate(() => {
        const r = document.getElementById('editor').getBoundingClientRect();
        return {left: r.left, top: r.top, width: r.width, height: r.height};
    });
}

// The caret's line and the editor's scrolled area, on the screen.
function caretAndView(page) {
    return page.evaluate(() => {
        const rect = (e) => { const r = e.getBoundingClientRect(); return {top: r.top, bottom: r.bottom}; };
        const line = document.querySelector('#editor .cm-activeLine');
        return {line: line === null ? null : rect(line),
                view: rect(document.querySelector('#editor .cm-scroller'))};
    });
}

function problemCount(page) {
    return page.evaluate(() => document.querySelectorAll('#editor-problems li').length);
}

test('at 1280x720 the typed line stays in view while problems appear and go', async () => {
    const {context, demo} = await openAt(1280, 720);
    const {page} = demo;
    const box = await editorBox(page);
    // A stray word after the statement: the Phong program fails.
    await editLine(demo, phongLine, [{text: ' oops'}]);
    assert.ok(await problemCount(page) > 0, 'the broken line gave no problem');
    for (const step of ['the problems appeared', 'the problems went']) {
        const seen = await caretAndView(page);
        assert.ok(seen.line !== null && seen.line.top >= seen.view.top && seen.line.bottom <= seen.view.bottom,
                  `after ${step} the typed line at ${JSON.stringify(seen.line)} is outside ` +
                  `the editor's view ${JSON.stringify(seen.view)}`);
        assert.deepEqual(await editorBox(page), box, `the editor moved when ${step}`);
        if (step === 'the problems appeared') {
            const before = await rebuildCount(demo);
            for (let i = 0; i < ' oops'.length; i++) await page.keyboard.press('Backspace');
            await waitForRebuilds(demo, before + 1);
            assert.equal(await problemCount(page), 0);
        }
    }
    assert.deepEqual(demo.problems, []);
    await context.close();
});

test('a click on a problem puts its line in the middle of the editor\'s view', async () => {
    const {context, demo} = await openAt(1280, 720);
    const {page} = demo;
    await editLine(demo, sharedLine, [{text: ' oops'}]);
    // Back to the top of the text, the problem's line far out of view.
    await page.keyboard.press('Control+Home');
    await page.evaluate(() => { document.querySelector('#editor .cm-scroller').scrollTop = 0; });
    const problem = page.locator('#editor-problems button', {hasText: `line ${sharedLine}`}).first();
    await problem.click();
    await page.waitForFunction(
        (n) => Number(document.querySelector('.cm-activeLineGutter')?.textContent) === n, sharedLine);
    // Let the scroll settle (CodeMirror measures in the next refresh).
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const seen = await caretAndView(page);
    const middle = (seen.view.top + seen.view.bottom) / 2;
    const height = seen.view.bottom - seen.view.top;
    assert.ok(Math.abs(seen.line.top - middle) < height * 0.15,
              `the line stands at ${seen.line.top}, the view from ${seen.view.top} to ${seen.view.bottom}`);
    assert.deepEqual(demo.problems, []);
    await context.close();
});

test('Ctrl+F opens the search in the editor, which finds text the demo never sees as keys', async () => {
    const demo = await openDemo(session.context, session.url);
    const {page} = demo;
    // Every table value but the animation's phase, which moves each frame.
    const keys = () => page.evaluate((m) => JSON.stringify(JSON.parse(m.callDemoText('glintara_params_list'))
            .filter((p) => p.name !== 'view.animationPhase').map((p) => [p.name, p.value])), demo.pageModule);
    const before = await keys();
    await page.click('.cm-content');
    await page.keyboard.press('Control+Home');
    await page.keyboard.press('Control+f');
    await page.waitForSelector('#editor .cm-search input[name="search"]');
    assert.equal(await page.evaluate(() => document.activeElement.name), 'search');
    await page.keyboard.type('applyTextureMap');
    await page.keyboard.press('Enter');
    const selected = await page.evaluate(() => getSelection().toString() ||
        document.querySelector('#editor .cm-selectionMatch-main, #editor .cm-searchMatch-selected')?.textContent);
    assert.equal(selected, 'applyTextureMap');
    assert.equal(await keys(), before, 'keys typed into the search reached the demo');
    assert.deepEqual(demo.problems, []);
    await page.close();
});

test('a Share message leaves the editor where it was', async () => {
    const demo = await openDemo(session.context, session.url);
    const {page} = demo;
    const box = await editorBox(page);
    await page.click('#share');
    await page.waitForFunction(() => document.getElementById('share-status')?.textContent !== '');
    assert.deepEqual(await editorBox(page), box);
    assert.deepEqual(demo.problems, []);
    await page.close();
});

test('Escape then Tab moves the focus out of the editor, and the demo runs on', async () => {
    const demo = await openDemo(session.context, session.url);
    const {page} = demo;
    // Tab alone indents.
    const length = () => page.evaluate(() => document.querySelector('.cm-content').textContent.length);
    await page.click('.cm-content');
    const before = await length();
    await page.keyboard.press('Tab');
    assert.equal(await length(), before + 1);
    assert.equal(await page.evaluate(() => document.activeElement.closest('.cm-editor') !== null), true);
    // Escape first, and Tab moves on.
    await page.keyboard.press('Escape');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.closest('.cm-editor') === null), true,
                 'the focus stayed in the editor');
    assert.equal(await length(), before + 1, 'the second Tab indented');
    assert.equal(await page.evaluate((m) => m.isStopped(), demo.pageModule), false,
                 'the editor\'s Escape stopped the demo');
    assert.deepEqual(demo.problems, []);
    await page.close();
});
