// Share by link: an edit, the key state and the view go through
// location.hash into a new page (the fragment read back, not the
// clipboard), where they come back exactly, picture and all; opening a link
// never overwrites a kept edit; and every bad address (truncated, not
// base64url, an inflation bomb, control characters, wrong fields) is
// refused in the page with the served file running, while a shader text
// holding markup shows as text, with no element created from it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, test} from 'node:test';
import zlib from 'node:zlib';
import {launchBrowser} from '../support/browser.mjs';
import {callDemo, canvasPicture, openDemo, pressKeys, waitForNewFrames}
    from '../support/demo-page.mjs';
import {largestDifference} from '../support/images.mjs';
import {startServer} from '../support/server.mjs';
import {siteDir} from '../support/session.mjs';

const deadlineMs = 90000;
const served = fs.readFileSync(path.join(siteDir(), 'Vantrel.glsl'), 'utf8');
const keepKey = 'glintara:Vantrel.glsl';
const server = await startServer(siteDir());
const browsers = [];
after(async () => {
    await Promise.all(browsers.map((browser) => browser.close()));
    await server.close();
});

// Each test's pages in a browser of their own: nothing kept from another.
async function newBrowser() {
    const browser = await launchBrowser();
    browsers.push(browser);
    return browser;
}

function fragmentOf(bytes) {
    return '#share=' + zlib.deflateRawSync(Buffer.from(bytes)).toString('base64url');
}
const fragmentOfState = (state) => fragmentOf(JSON.stringify(state));

async function evaluateOnPage(demo, name) {
    return JSON.parse(await demo.page.evaluate(([page, called]) => page.callDemoText(called),
                                               [demo.pageModule, name]));
}

async function editorText(demo) {
    const [file] = await Promise.all([demo.page.waitForEvent('download'),
                                      demo.page.click('#editor-download')]);
    return fs.readFileSync(await file.path(), 'utf8');
}

async function rebuilds(demo) {
    return demo.page.evaluate(() => Number(document.getElementById('editor-box').dataset.rebuilds || 0));
}

async function typeAtEnd(demo, text) {
    const before = await rebuilds(demo);
    await demo.page.click('.cm-content');
    await demo.page.keyboard.press('Control+End');
    await demo.page.keyboard.type(text);
    await demo.page.waitForFunction((count) => {
        const box = document.getElementById('editor-box');
        return Number(box.dataset.rebuilds || 0) > count && box.dataset.pending === undefined;
    }, before, {timeout: deadlineMs});
    await waitForNewFrames(demo);
}

// The page's word on the link in its address, once it has one.
async function shareStatus(demo) {
    await demo.page.waitForFunction(() => document.getElementById('share-status')?.dataset.kind,
                                    null, {timeout: deadlineMs});
    return demo.page.evaluate(() => {
        const status = document.getElementById('share-status');
        return {kind: status.dataset.kind, text: status.textContent};
    });
}

test('an edit, the keys and the view go through the address into a new page', async () => {
    const first = await openDemo((await newBrowser()).context, server.url);
    await typeAtEnd(first, '\n// A line of prose shared by link.\n');
    await pressKeys(first, ['w', 'p', '1', 'Shift+M', 'Shift+M', 'Shift+H', 'Shift+X']);
    await callDemo(first, 'glintara_pointer_drag', 41, -22);
    await callDemo(first, 'glintara_zoom_by', 2);
    await first.page.click('#share');
    assert.equal((await shareStatus(first)).kind, 'shared');
    const hash = await first.page.evaluate(() => location.hash);
    assert.match(hash, /^#share=[A-Za-z0-9_-]+$/);
    await waitForNewFrames(first);
    const want = {text: await editorText(first), keys: await evaluateOnPage(first, 'glintara_key_state'),
                  view: await evaluateOnPage(first, 'glintara_view_state'),
                  picture: await canvasPicture(first)};
    assert.notEqual(want.text, served);

    const second = await openDemo((await newBrowser()).context, server.url + hash);
    const status = await shareStatus(second);
    assert.equal(status.kind, 'opened', status.text);
    await waitForNewFrames(second);
    assert.equal(await editorText(second), want.text);
    assert.match(await second.page.textContent('#editor-keep'), /shared link/);
    assert.deepEqual(await evaluateOnPage(second, 'glintara_key_state'), want.keys);
    assert.deepEqual(await evaluateOnPage(second, 'glintara_view_state'), want.view);
    assert.ok(largestDifference(want.picture, await canvasPicture(second)) <= 1);
    assert.equal(await second.page.evaluate((key) => localStorage.getItem(key), keepKey), null,
                 'a link\'s text is not kept until it is edited');
    assert.deepEqual([...first.problems, ...second.problems], []);
});

test('opening a shared address never overwrites a kept edit', async () => {
    const {context} = await newBrowser();
    const mine = await openDemo(context, server.url);
    await typeAtEnd(mine, '\n// my own kept edit\n');
    const kept = await mine.page.evaluate((key) => localStorage.getItem(key), keepKey);
    assert.match(kept, /my own kept edit/);
    await mine.page.close();

    const linked = served + '\n// the text of a link\n';
    const viaLink = await openDemo(context, server.url + fragmentOfState({v: 1, text: linked}));
    assert.equal((await shareStatus(viaLink)).kind, 'opened');
    assert.equal(await editorText(viaLink), linked);
    // Reset from a link's text gives the served file, and keeps the edit.
    await viaLink.page.click('#editor-reset');
    await waitForNewFrames(viaLink);
    assert.equal(await editorText(viaLink), served);
    assert.equal(await viaLink.page.evaluate((key) => localStorage.getItem(key), keepKey), kept);
    await viaLink.page.close();

    const again = await openDemo(context, server.url);
    assert.match(await editorText(again), /my own kept edit/);
});

const valid = fragmentOfState({v: 1, text: served + '\n// cut\n', view: {azimuth: 1, elevation: 0, zoom: 2}});
const badAddresses = [
    {name: 'truncated', hash: valid.slice(0, Math.floor(valid.length / 2)), why: /does not inflate/},
    {name: 'not base64url', hash: '#share=$$$$', why: /not base64url/},
    {name: 'one character of base64', hash: '#share=A', why: /not base64url/},
    {name: 'an inflation bomb', hash: fragmentOf(Buffer.alloc(32 * 1024 * 1024, 32)),
     why: /more than 64 KB/},
    {name: 'control characters in the address', hash: '#share=%00%01%1F%7F', why: /not base64url/},
    {name: 'control characters in the JSON', hash: fragmentOf('{"v":1,"text":"a\u0001b"}'),
     why: /not JSON/},
    {name: 'not UTF-8', hash: fragmentOf(Buffer.from([0x7b, 0xff, 0xfe, 0x7d])), why: /not UTF-8/},
    {name: 'another version', hash: fragmentOfState({v: 2, text: 'x'}), why: /version/},
    {name: 'an array', hash: fragmentOfState([1, 2]), why: /not an object/},
    {name: 'a view angle that is text', hash: fragmentOfState({v: 1, view: {azimuth: 'x', elevation: 0, zoom: 1}}),
     why: /azimuth/},
    {name: 'a mesh resolution out of range', hash: fragmentOfState({v: 1, keys: {meshResolution: 1e9}}),
     why: /mesh resolution/},
    {name: 'a field named as markup',
     hash: fragmentOfState({v: 1, '<img src=x onerror="window.__shared = 1">': 1}), why: /unknown field/},
];

// What must hold in a page whatever its address brought: no element of
// the kinds markup would make, no handler run.
async function assertNoElementFromTheLink(demo) {
    assert.deepEqual(await demo.page.evaluate(() => ({
        images: document.getElementsByTagName('img').length,
        scripts: document.getElementsByTagName('script').length,
        frames: document.querySelectorAll('iframe, object, embed').length,
        ran: window.__shared,
    })), {images: 0, scripts: 1, frames: 0, ran: undefined});
}

test('each bad address is refused in the page and the served file runs', async () => {
    const {context} = await newBrowser();
    const start = await openDemo(context, server.url);
    const startKeys = await evaluateOnPage(start, 'glintara_key_state');
    const startView = await evaluateOnPage(start, 'glintara_view_state');
    await start.page.close();
    for (const bad of badAddresses) {
        const demo = await openDemo(context, server.url + bad.hash);
        const status = await shareStatus(demo);
        assert.equal(status.kind, 'refused', `${bad.name}: ${status.text}`);
        assert.match(status.text, bad.why, bad.name);
        assert.match(status.text, /served Vantrel\.glsl runs/, bad.name);
        assert.equal(await editorText(demo), served, bad.name);
        assert.deepEqual(await evaluateOnPage(demo, 'glintara_key_state'), startKeys, bad.name);
        assert.deepEqual(await evaluateOnPage(demo, 'glintara_view_state'), startView, bad.name);
        await assertNoElementFromTheLink(demo);
        assert.deepEqual(demo.problems, [], bad.name);
        await demo.page.close();
    }
});

test('a shared shader holding markup shows as text and creates no element', async () => {
    const markup = '<script>window.__shared = 1</script><img src=x onerror="window.__shared = 2">' +
                   '<iframe srcdoc="<script>parent.__shared = 3</script>"></iframe>';
    const text = `${served}\n${markup}\n`;
    const demo = await openDemo((await newBrowser()).context,
                                server.url + fragmentOfState({v: 1, text}));
    assert.equal((await shareStatus(demo)).kind, 'opened');
    assert.equal(await editorText(demo), text);
    await demo.page.click('.cm-content');
    await demo.page.keyboard.press('Control+End');
    await waitForNewFrames(demo);
    assert.ok((await demo.page.textContent('.cm-content')).includes(markup), 'shown as typed');
    await assertNoElementFromTheLink(demo);
});
