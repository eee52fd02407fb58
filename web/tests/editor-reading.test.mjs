// The editor reads like the file: prose plain, block lines and GLSL styled,
// long lines wrapped; the build's problems listed with their file lines
// (a click goes there), and the console's lines of the build's records red,
// with standard error and standard output still told apart.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {openDemo} from '../support/demo-page.mjs';
import {caretLine, deadlineMs, editLine, lineInBlock, pressEndOfLine, served, servedLines}
    from '../support/editor-page.mjs';
import {useBrowserSession} from '../support/session.mjs';

const session = useBrowserSession();

async function openAt(url, width = 1280, height = 720) {
    const context = await session.browser.browser.newContext({viewport: {width, height}});
    return {demo: await openDemo(context, url), context};
}

// How each rendered line of the editor is drawn: its file line number,
// text, height, and the colour and weight of each styled piece in it.
function renderedLines(page) {
    return page.evaluate(() => {
        const numbers = [...document.querySelectorAll('.cm-lineNumbers .cm-gutterElement')];
        return [...document.querySelectorAll('.cm-content .cm-line')].map((line) => {
            const top = line.getBoundingClientRect().top;
            const number = numbers.find((n) => Math.abs(n.getBoundingClientRect().top - top) < 2);
            const plain = getComputedStyle(line);
            const styled = [...line.querySelectorAll('span')].map((span) => {
                const style = getComputedStyle(span);
                return {text: span.textContent, differs: style.color !== plain.color ||
                        style.fontWeight !== plain.fontWeight ||
                        style.textDecorationLine !== plain.textDecorationLine};
            }).filter((span) => span.differs);
            return {line: number ? Number(number.textContent) : null, text: line.textContent,
                    height: line.getBoundingClientRect().height, styled};
        });
    });
}

test('prose lines are plain, a begin line and the GLSL inside a block are styled', async () => {
    const {demo, context} = await openAt(session.url, 1920, 1080);
    const lines = await renderedLines(demo.page);
    const firstBegin = servedLines.findIndex((line) => line.startsWith('#beginglsl')) + 1;
    const prose = lines.filter((l) => l.line !== null && l.line < firstBegin && l.text.trim() !== '');
    assert.ok(prose.length > 10, `only ${prose.length} prose lines rendered`);
    for (const line of prose) {
        assert.deepEqual(line.styled, [], `prose line ${line.line} "${line.text}" is styled`);
    }
    const begin = lines.find((l) => l.line === firstBegin);
    assert.ok(begin && begin.styled.length > 0, 'the begin line is not styled');
    const keywords = lines.filter((l) => l.line > firstBegin)
        .flatMap((l) => l.styled.map((span) => span.text));
    for (const keyword of ['in', 'uniform']) {
        assert.ok(keywords.includes(keyword), `no styled "${keyword}" in the block: ${keywords.join(' ')}`);
    }
    await context.close();
});

test('a long line wraps at the pane\'s width: End leaves the pane unscrolled', async () => {
    const long = served.replace('\n', ' ' + 'and so on, '.repeat(30) + '\n');
    const url = await session.serve({'Vantrel.glsl': long});
    const {demo, context} = await openAt(url);
    const {page} = demo;
    await page.click('.cm-content');
    await page.keyboard.press('Control+Home');
    await pressEndOfLine(demo);
    const seen = await page.evaluate(() => {
        const scroller = document.querySelector('.cm-scroller');
        const [first, second] = document.querySelectorAll('.cm-content .cm-line');
        return {scrollLeft: scroller.scrollLeft, overflow: scroller.scrollWidth - scroller.clientWidth,
                first: first.getBoundingClientRect().height, second: second.getBoundingClientRect().height};
    });
    assert.equal(seen.scrollLeft, 0);
    assert.ok(seen.overflow <= 0, `the pane scrolls ${seen.overflow} px sideways`);
    assert.ok(seen.first >= 4 * seen.second, `line 1 is ${seen.first} px tall, line 2 ${seen.second} px`);
    assert.equal(await caretLine(demo), 1);
    await context.close();
});

// Console lines in the panel, with their stream and how they are drawn.
function consoleLines(page) {
    return page.evaluate(() => [...document.querySelectorAll('#console span')].map((span) => {
        const style = getComputedStyle(span);
        return {text: span.textContent.replace(/\n$/, ''), stream: span.classList[0],
                color: style.color, background: style.backgroundColor};
    }));
}

function isRed(color) {
    const [r, g, b] = color.match(/\d+/g).map(Number);
    return r >= 200 && g <= 120 && b <= 120;
}

async function latestBuild(demo) {
    return demo.page.evaluate((page) => page.latestBuild(), demo.pageModule);
}

test('a planted error is listed with its file line, a click there moves the caret, its console line is red', async () => {
    const {demo, context} = await openAt(session.url);
    const {page} = demo;
    const line = lineInBlock('fragmentShader_PhongPhong', 'fragColor = applyTextureMap');
    await editLine(demo, line, [{text: ' oops;'}]);
    const problems = await page.$$eval('#editor-problems button', (buttons) =>
        buttons.map((b) => ({text: b.textContent, line: Number(b.dataset.line)})));
    const planted = problems.find((problem) => problem.line === line);
    assert.ok(planted, `no problem on line ${line}: ${JSON.stringify(problems)}`);
    assert.match(planted.text, new RegExp(`^line ${line}: .*oops`));

    await page.click('.cm-content');
    await page.keyboard.press('Control+Home');
    assert.equal(await caretLine(demo), 1);
    await page.click(`#editor-problems button[data-line="${line}"]`);
    assert.equal(await caretLine(demo), line);

    // The record's message, and the lines of the driver's log it came from.
    const build = await latestBuild(demo);
    const records = build.records.filter((r) => r.marks.includes(line));
    const messages = [...records.map((r) => r.message),
                      ...records.filter((r) => r.log !== null)
                          .flatMap((r) => build.logs[r.log].text.split('\n'))
                          .filter((text) => text !== '')];
    const shown = (await consoleLines(page)).filter((l) => messages.includes(l.text));
    assert.ok(shown.length > 0, `no console line of ${JSON.stringify(messages)}`);
    for (const l of shown) {
        assert.ok(isRed(l.color), `"${l.text}" is drawn in ${l.color}`);
    }
    assert.deepEqual(demo.problems, []);
    await context.close();
});

test('a loader error (standard error) and a compile log (standard output) are red, each in its stream\'s style', async () => {
    // The loader reads every block, then stops at the stray end line; the
    // compile of the block with the planted line fails.
    const file = served.replace('fragColor = applyTextureMap', 'oops; fragColor = applyTextureMap') +
        '\n#endglsl\n';
    const url = await session.serve({'Vantrel.glsl': file});
    const {demo, context} = await openAt(url);
    await demo.page.waitForFunction(() => document.getElementById('editor-status').textContent !== '',
                                    null, {timeout: deadlineMs});
    const build = await latestBuild(demo);
    const lines = await consoleLines(demo.page);
    const linesOf = (stream) => {
        const texts = build.records.filter((r) => r.stream === stream).map((r) => r.message);
        return lines.filter((l) => l.stream === stream && texts.includes(l.text));
    };
    const stderr = linesOf('stderr');
    const stdout = linesOf('stdout');
    assert.ok(stderr.length > 0 && stdout.length > 0,
              `records on standard error ${stderr.length}, standard output ${stdout.length}`);
    for (const l of [...stderr, ...stdout]) {
        assert.ok(isRed(l.color), `"${l.text}" (${l.stream}) is drawn in ${l.color}`);
    }
    const styles = (found) => new Set(found.map((l) => `${l.color} on ${l.background}`));
    for (const style of styles(stderr)) {
        assert.ok(!styles(stdout).has(style), `both streams are drawn ${style}`);
    }
    // The driver's lines at start-up belong to no record.
    assert.ok(!isRed(lines.find((l) => l.text.startsWith('Renderer: ')).color));
    assert.deepEqual(demo.problems, []);
    await context.close();
});
