// The shader editor of the page, through the page as a learner meets it:
// typing in the editor rebuilds the running demo, broken text is marked on
// the right line while the last picture stays, keys typed in the editor
// never reach the demo, and the text is kept, reset and downloaded.
//
// The built page comes from GLINTARA_WEB_SITE (see support/session.mjs),
// glintara_shot from GLINTARA_SHOT; the latter needs a DISPLAY.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import {launchBrowser} from '../support/browser.mjs';
import {canvasPicture, openDemo, picturePhase, reloadDemo, waitForNewFrames} from '../support/demo-page.mjs';
import {deadlineMs, download, editLine, lineInBlock, markedLines, markedTexts, moveCaretDownTo,
        rebuildCount, served, servedLines, servedWithLine, waitForRebuilds}
    from '../support/editor-page.mjs';
import {agreement, differingPixels} from '../support/images.mjs';
import {startServer} from '../support/server.mjs';
import {siteDir} from '../support/session.mjs';
import {desktopPicture} from '../support/shot.mjs';
import {assertFilledAgree} from '../support/thresholds.mjs';

const webDir = siteDir();

const magenta = 'vec4(1.0, 0.0, 1.0, 1.0)';

let server;
const servers = [];
const browsers = [];

before(async () => {
    server = await startServer(webDir);
});

after(async () => {
    for (const browser of browsers) {
        await browser.close();
    }
    for (const other of [server, ...servers]) {
        await other?.close();
    }
});

// ---- the served file -----------------------------------------------------------

// ---- the editor, as a user drives it --------------------------------------------

// Each test has a browser of its own: nothing kept by an earlier test.
// `overrides`: other files served beside the page (see server.mjs).
async function openPage(overrides) {
    const browser = await launchBrowser();
    browsers.push(browser);
    let url = server.url;
    if (overrides) {
        const other = await startServer(webDir, {overrides});
        servers.push(other);
        url = other.url;
    }
    return openDemo(browser.context, url);
}

// Reloads the page and waits, as openDemo does, for the demo's frames.
async function reloadPage(demo) {
    await reloadDemo(demo, picturePhase);
}

// The message shown when the pointer rests on the mark of `lineNumber`.
async function markMessage(demo, lineNumber) {
    const {page} = demo;
    const markers = page.locator('.cm-gutter-lint .cm-lint-marker');
    const lines = await markedLines(demo);
    await markers.nth(lines.indexOf(lineNumber)).hover();
    const tooltip = page.locator('.cm-tooltip-lint');
    await tooltip.waitFor({timeout: deadlineMs});
    const text = await tooltip.textContent();
    // Away from the mark, so that the tooltip leaves the screen.
    await page.mouse.move(0, 0);
    await tooltip.waitFor({state: 'detached', timeout: deadlineMs});
    return text;
}

// What the browser hands the editor on Ctrl+V, for a text far too long to
// send as typed keys.
async function paste(demo, text) {
    await demo.page.evaluate((pasted) => {
        const clipboardData = new DataTransfer();
        clipboardData.setData('text/plain', pasted);
        document.querySelector('.cm-content').dispatchEvent(
            new ClipboardEvent('paste', {clipboardData, bubbles: true, cancelable: true}));
    }, text);
}

async function statusText(demo) {
    return demo.page.textContent('#editor-status');
}

async function keepText(demo) {
    return demo.page.textContent('#editor-keep');
}

// ---- pictures ------------------------------------------------------------------

// Share of the lit pixels that are magenta, and how many are lit.
function magentaShare(picture) {
    let lit = 0;
    let magentaPixels = 0;
    for (let i = 0; i < picture.data.length; i += 4) {
        const [r, g, b] = [picture.data[i], picture.data[i + 1], picture.data[i + 2]];
        if (r !== 0 || g !== 0 || b !== 0) {
            lit++;
            if (r >= 247 && g <= 8 && b >= 247) {
                magentaPixels++;
            }
        }
    }
    return {share: lit === 0 ? 0 : magentaPixels / lit, lit};
}

// Polls the canvas until the scene is magenta (or the deadline passes).
async function waitForMagenta(demo) {
    const end = Date.now() + deadlineMs;
    let seen;
    do {
        await waitForNewFrames(demo);
        seen = magentaShare(await canvasPicture(demo));
        if (seen.share >= 0.99 && seen.lit > 0.1 * 800 * 600) {
            return seen;
        }
    } while (Date.now() < end);
    return seen;
}

function assertUnchanged(now, before, what) {
    assert.equal(differingPixels(now, before), 0, `${what}: the picture changed`);
}

// ---- tests -----------------------------------------------------------------------

test('a Phong fragment shader that outputs one colour turns the filled scene that colour; undo restores it', async () => {
    const demo = await openPage();
    await demo.page.keyboard.press('w');
    await demo.page.keyboard.press('p');
    await waitForNewFrames(demo);
    const line = lineInBlock('fragmentShader_PhongPhong', 'fragColor = applyTextureMap');
    await editLine(demo, line, [{text: ` fragColor = ${magenta};`}]);
    const seen = await waitForMagenta(demo);
    assert.ok(seen.share >= 0.99 && seen.lit > 0.1 * 800 * 600,
              `${seen.share} of ${seen.lit} lit pixels are magenta`);
    assert.match(await statusText(demo), /Gouraud and Phong programs rebuilt/);

    const rebuilds = await rebuildCount(demo);
    await demo.page.keyboard.press('Control+z');
    await waitForRebuilds(demo, rebuilds + 1);
    assertFilledAgree(await canvasPicture(demo), desktopPicture('W P'), 'after undo');
    assert.deepEqual(demo.problems, []);
});

test('a syntax error marks its line and keeps the picture; fixing it clears the mark', async () => {
    const demo = await openPage();
    await demo.page.keyboard.press('w');
    await demo.page.keyboard.press('p');
    await waitForNewFrames(demo);
    const cases = [
        {block: 'fragmentShader_PhongPhong', needle: 'fragColor = applyTextureMap',
         status: /Gouraud program rebuilt, Phong program kept/},
        // Both programs compile the shared lighting block: one mark.
        {block: 'calcPhongLighting', needle: 'return pow(base, exponent);',
         status: /no program rebuilt, both kept/},
    ];
    for (const c of cases) {
        const line = lineInBlock(c.block, c.needle);
        const picture = await canvasPicture(demo);
        await editLine(demo, line, [{text: ' oops;'}]);
        assert.deepEqual(await markedLines(demo), [line], c.block);
        assert.match(await markMessage(demo, line), /oops/, c.block);
        assert.match(await statusText(demo), c.status, c.block);
        assertUnchanged(await canvasPicture(demo), picture, c.block);

        await editLine(demo, line, ['Backspace', 'Backspace', 'Backspace', 'Backspace', 'Backspace', 'Backspace']);
        assert.deepEqual(await markedLines(demo), [], `${c.block} fixed`);
        assert.match(await statusText(demo), /Gouraud and Phong programs rebuilt/, `${c.block} fixed`);
        assertUnchanged(await canvasPicture(demo), picture, `${c.block} fixed`);
    }
    assert.deepEqual(demo.problems, []);
});

test('an #endglsl outside a block marks its line with the loader\'s message', async () => {
    // A lone carriage return stays inside its line for the loader, and so
    // it must for the editor, or every later line number would be off.
    const withLoneCr = served.replace(/^(\S+)( )/, '$1\r$2');
    assert.notEqual(withLoneCr, served);
    const demo = await openPage({'Vantrel.glsl': withLoneCr});
    const picture = await canvasPicture(demo);
    const line = lineInBlock('vertexShader_PhongPhong', '#version') - 2;
    assert.doesNotMatch(servedLines[line - 1], /#beginglsl|#endglsl/);
    await editLine(demo, line, [{text: ' '}, 'Home', {text: '#endglsl'}]);
    assert.deepEqual(await markedLines(demo), [line]);
    assert.deepEqual(await markedTexts(demo), ['#endglsl ' + servedLines[line - 1]]);
    assert.equal(await markMessage(demo, line),
                 'GlShaderMgr::LoadShaderSource: Unexpected #endglsl encountered.');
    assertUnchanged(await canvasPicture(demo), picture, 'loader error');
    assert.deepEqual(demo.problems, []);
});

test('a link failure marks the begin lines of that program\'s blocks', async () => {
    // GLSL ES links only when both sides of a varying agree on its
    // interpolation: the Phong program fails, the Gouraud program builds.
    const broken = served.replace('out vec3 eyeNormal;', 'flat out vec3 eyeNormal;');
    assert.notEqual(broken, served);
    const demo = await openPage({'Vantrel.glsl': broken});
    const {page} = demo;
    await page.waitForFunction(() => document.getElementById('editor-status').textContent !== '',
                               null, {timeout: deadlineMs});
    const begins = ['vertexShader_PhongPhong', 'fragmentShader_PhongPhong', 'calcPhongLighting',
                    'applyTextureMap'].map((name) => lineInBlock(name, '') - 1).sort((a, b) => a - b);
    await page.click('.cm-content');
    await page.keyboard.press('Control+Home');
    const marked = [];
    for (const line of begins) {
        await moveCaretDownTo(demo, line);
        const lines = await markedLines(demo);
        marked.push(...lines.filter((n) => n === line));
        assert.match(await markMessage(demo, line), /Link of the Phong program failed/);
    }
    assert.deepEqual(marked, begins);
    // The Gouraud program's own blocks carry no mark.
    assert.equal(await page.evaluate(() => document.getElementById('editor-box').dataset.marks),
                 String(begins.length));
    assert.deepEqual(demo.problems, []);
});

test('keys typed in the editor edit the text and never reach the demo', async () => {
    const demo = await openPage();
    const {page} = demo;
    const start = await canvasPicture(demo);
    // Shift goes down while the demo has the keyboard and comes up in the
    // editor: the demo must not keep it pressed.
    await page.keyboard.down('Shift');
    await page.click('#editor-rebuild');
    await page.keyboard.press('KeyA');
    await page.keyboard.press('KeyB');
    await page.keyboard.up('Shift');
    await page.keyboard.press('Control+Home');
    const rebuilds = await rebuildCount(demo);
    await page.keyboard.press('Control+Home');
    for (const key of ['KeyW', 'KeyM', 'KeyP', 'KeyX', 'Backspace', 'Tab', 'ArrowLeft', 'ArrowLeft',
                       'Digit1', 'ArrowRight', 'ArrowDown', 'ArrowUp', 'Shift+KeyM', 'KeyC',
                       'KeyS', 'Backspace', 'Backspace', 'Escape']) {
        await page.keyboard.press(key);
    }
    await waitForRebuilds(demo, rebuilds + 1);
    assertUnchanged(await canvasPicture(demo), start, 'keys in the editor');
    assert.doesNotMatch(await page.textContent('#console'), /stopped/);

    // Ctrl+Enter rebuilds at once and leaves the text as it is.
    const beforeCtrlEnter = await rebuildCount(demo);
    await page.keyboard.press('Control+Enter');
    await waitForRebuilds(demo, beforeCtrlEnter + 1);
    assert.equal(await rebuildCount(demo), beforeCtrlEnter + 1);

    const expected = servedWithLine(1, 'wm1pM\tAB' + servedLines[0]);
    assert.equal((await download(demo)).toString('utf8'), expected);

    await page.click('#canvas');
    await page.keyboard.press('w');
    await page.keyboard.press('m');
    await waitForNewFrames(demo);
    const after = await canvasPicture(demo);
    assertFilledAgree(after, desktopPicture('W m'), 'W m after a click on the canvas');
    const {all} = agreement(after, desktopPicture('W M'));
    assert.ok(all < 0.99, `the finer mesh of W M looks the same (${all}): the test cannot tell`);
    assert.deepEqual(demo.problems, []);
});

test('the text is kept across a reload, Reset brings back the served file, Download is byte-identical', async () => {
    const demo = await openPage();
    const {page} = demo;
    assert.match(await keepText(demo), /served/);
    const line = lineInBlock('fragmentShader_PhongGouraud', 'fragColor = applyTextureMap');
    const edit = ` fragColor = ${magenta}; // é\t`;
    await editLine(demo, line, [{text: edit}]);
    assert.match(await keepText(demo), /kept/);
    assert.deepEqual(await download(demo), Buffer.from(servedWithLine(line, servedLines[line - 1] + edit)));

    await reloadPage(demo);
    assert.match(await keepText(demo), /differs from the served Vantrel\.glsl/);
    await page.keyboard.press('w');
    const seen = await waitForMagenta(demo);
    assert.ok(seen.share >= 0.99, `the demo started from the served file: ${seen.share} magenta`);

    const rebuilds = await rebuildCount(demo);
    await page.click('#editor-reset');
    await waitForRebuilds(demo, rebuilds + 1);
    assertFilledAgree(await canvasPicture(demo), desktopPicture('W'), 'after Reset');
    assert.match(await keepText(demo), /served/);
    assert.deepEqual(await download(demo), fs.readFileSync(path.join(webDir, 'Vantrel.glsl')));

    // Far over the storage's quota: the page still rebuilds from it and
    // says it is not kept; a reload then brings the served file.
    const huge = '// ' + 'x'.repeat(6 * 1024 * 1024);
    await page.click('.cm-content');
    await page.keyboard.press('Control+Home');
    const beforeHuge = await rebuildCount(demo);
    await paste(demo, huge + '\n');
    await waitForRebuilds(demo, beforeHuge + 1);
    assert.match(await keepText(demo), /too large to keep/);
    assert.match(await statusText(demo), /Gouraud and Phong programs rebuilt/);
    assert.equal((await download(demo)).length, Buffer.byteLength(huge + '\n' + served));
    await reloadPage(demo);
    assert.match(await keepText(demo), /This is the served Vantrel\.glsl/);
    assert.deepEqual(demo.problems, []);
});

test('control bytes and NUL bytes inside a block leave the marks on the right lines', async () => {
    // Control bytes in a comment before a planted error; NUL bytes after
    // the end of main, where the driver's text ends for WebGL.
    const lines = [...servedLines];
    const begin = lines.findIndex((line) => line.endsWith(' fragmentShader_PhongPhong'));
    lines.splice(begin + 3, 0, '// bytes: \u0001 \u001b[31m \u007f \u0008 \u001f end');
    const planted = lines.findIndex((line, i) => i > begin && line.includes('fragColor =')) + 1;
    lines[planted - 1] += ' oops;';
    const end = lines.findIndex((line, i) => i > planted && line.startsWith('#endglsl'));
    lines.splice(end, 0, '// after main: \u0000 and \u0002\u0000 here');
    const demo = await openPage({'Vantrel.glsl': Buffer.from(lines.join('\n'))});
    const {page} = demo;
    await page.waitForFunction(() => document.getElementById('editor-status').textContent !== '',
                               null, {timeout: deadlineMs});
    await page.click('.cm-content');
    await page.keyboard.press('Control+Home');
    await moveCaretDownTo(demo, planted);
    assert.deepEqual(await markedLines(demo), [planted], 'start-up');
    assert.match(await markMessage(demo, planted), /oops/);

    // The same bytes again from the editor's text.
    const rebuilds = await rebuildCount(demo);
    await page.keyboard.press('Control+Enter');
    await waitForRebuilds(demo, rebuilds + 1);
    assert.deepEqual(await markedLines(demo), [planted], 'rebuilt from the editor');
    assert.deepEqual(demo.problems, []);
});
