// The page's shader editor as the browser tests drive it: through the
// keyboard, as a user would, and read off the screen.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import {waitForNewFrames} from './demo-page.mjs';
import {siteDir} from './session.mjs';

// Every wait on the page has this deadline: the rebuild, the picture.
export const deadlineMs = 10000;

export const served = fs.readFileSync(path.join(siteDir(), 'Vantrel.glsl'), 'utf8');
export const servedLines = served.split('\n');

// 1-based line of the first line of block `name` that holds `needle`.
export function lineInBlock(name, needle) {
    const begin = servedLines.findIndex((line) => line.startsWith('#beginglsl') && line.endsWith(' ' + name));
    assert.notEqual(begin, -1, `no block ${name}`);
    for (let i = begin + 1; !servedLines[i].startsWith('#endglsl'); i++) {
        if (servedLines[i].includes(needle)) {
            return i + 1;
        }
    }
    assert.fail(`${needle} is not in ${name}`);
}

export function servedWithLine(lineNumber, text) {
    const lines = [...servedLines];
    lines[lineNumber - 1] = text;
    return lines.join('\n');
}

export function rebuildCount(demo) {
    return demo.page.evaluate(() => Number(document.getElementById('editor-box').dataset.rebuilds || 0));
}

// Waits until the demo has rebuilt `count` times in all, with no typing
// pause left to wait for, and has drawn a frame with what it built.
export async function waitForRebuilds(demo, count) {
    await demo.page.waitForFunction((wanted) => {
        const box = document.getElementById('editor-box');
        return Number(box.dataset.rebuilds || 0) >= wanted && box.dataset.pending === undefined;
    }, count, {timeout: deadlineMs});
    await waitForNewFrames(demo);
}

// The file line the caret is on, as the editor's gutter shows it.
export function caretLine(demo) {
    return demo.page.evaluate(() => Number(document.querySelector('.cm-activeLineGutter').textContent));
}

// Arrow Down until the caret is on file line `lineNumber`. The editor wraps
// long lines and the arrow moves through the wrapped rows, so each press
// moves at most one file line: press as many as are left, then look again.
export async function moveCaretDownTo(demo, lineNumber) {
    for (let at = await caretLine(demo); at < lineNumber; at = await caretLine(demo)) {
        for (let i = at; i < lineNumber; i++) {
            await demo.page.keyboard.press('ArrowDown');
        }
    }
}

// End until the caret stands at the end of its file line (in a wrapped line
// End stops at each row's end first).
export async function pressEndOfLine(demo) {
    const atLineEnd = () => demo.page.evaluate(() => {
        const selection = document.getSelection();
        const after = document.createRange();
        after.selectNodeContents(document.querySelector('.cm-activeLine'));
        after.setStart(selection.focusNode, selection.focusOffset);
        return after.toString() === '';
    });
    do {
        await demo.page.keyboard.press('End');
    } while (!(await atLineEnd()));
}

// Types `keys` (Playwright key names, or {text}) with the caret at the end
// of line `lineNumber`, reached from the top with the arrow keys; then
// waits for the rebuild after the pause.
export async function editLine(demo, lineNumber, keys) {
    const before = await rebuildCount(demo);
    const {page} = demo;
    await page.click('.cm-content');
    await page.keyboard.press('Control+Home');
    await moveCaretDownTo(demo, lineNumber);
    await pressEndOfLine(demo);
    for (const key of keys) {
        if (typeof key === 'string') {
            await page.keyboard.press(key);
        } else {
            await page.keyboard.type(key.text);
        }
    }
    await waitForRebuilds(demo, before + 1);
}

// Lines that carry a mark in the editor's gutter, read off the screen: the
// line number beside each mark.
export async function markedLines(demo) {
    return demo.page.evaluate(() => {
        const numbers = [...document.querySelectorAll('.cm-lineNumbers .cm-gutterElement')];
        return [...document.querySelectorAll('.cm-gutter-lint .cm-lint-marker')].map((marker) => {
            const top = marker.closest('.cm-gutterElement').getBoundingClientRect().top;
            const beside = numbers.find((n) => Math.abs(n.getBoundingClientRect().top - top) < 2);
            return beside ? Number(beside.textContent) : null;
        });
    });
}

// The text of the editor's line beside each mark, as shown.
export async function markedTexts(demo) {
    return demo.page.evaluate(() => {
        const lines = [...document.querySelectorAll('.cm-content .cm-line')];
        return [...document.querySelectorAll('.cm-gutter-lint .cm-lint-marker')].map((marker) => {
            const top = marker.closest('.cm-gutterElement').getBoundingClientRect().top;
            const beside = lines.find((l) => Math.abs(l.getBoundingClientRect().top - top) < 2);
            return beside ? beside.textContent : null;
        });
    });
}

// The file the Download button saves, as bytes.
export async function download(demo) {
    const [file] = await Promise.all([demo.page.waitForEvent('download'),
                                      demo.page.click('#editor-download')]);
    assert.equal(file.suggestedFilename(), 'Vantrel.glsl');
    return fs.readFileSync(await file.path());
}
