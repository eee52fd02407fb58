// Share by link: an edit and the parameter table's changed values go
// through a link into a new page, where they come back exactly, picture and
// all, while neither page keeps the link in its address; a kept edit is
// never lost to a link (a reload after Share opens the newer edit, and a
// link whose text differs from a kept edit changes nothing in the storage
// until the reader chooses); a value the table refuses or does not know is
// named while the rest applies; a link of the page whose links carried the
// keys and the view opens to the values that page held; and every bad
// address (truncated, not base64url, an inflation bomb, control characters,
// wrong fields) is refused in the page with the served file running, while
// a shader text holding markup shows as text, with no element created from
// it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, test} from 'node:test';
import zlib from 'node:zlib';
import {launchBrowser} from '../support/browser.mjs';
import {callDemo, canvasPicture, openDemo, pressKeys, reloadDemo, waitForNewFrames}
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

async function tableValues(demo) {
    const list = JSON.parse(await demo.page.evaluate(
        (page) => page.callDemoText('glintara_params_list'), demo.pageModule));
    return Object.fromEntries(list.map((p) => [p.name, p.value]));
}

async function setParam(demo, name, value) {
    return demo.page.evaluate(([page, n, v]) => page.callDemoText('glintara_param_set', n, v),
                              [demo.pageModule, name, JSON.stringify(value)]);
}

// Angles pass through radians in the demo: equal up to rounding.
function assertSameValues(actual, want, what) {
    assert.deepEqual(Object.keys(actual), Object.keys(want), what);
    for (const [name, w] of Object.entries(want)) {
        const a = actual[name];
        const close = (x, y) => typeof y === 'number'
            ? Math.abs(x - y) <= 1e-9 * Math.max(1, Math.abs(y)) : x === y;
        const same = Array.isArray(w) ? w.every((wi, i) => close(a[i], wi)) : close(a, w);
        assert.ok(same, `${what}: ${name} is ${JSON.stringify(a)}, not ${JSON.stringify(w)}`);
    }
}

const keptInStorage = (demo) => demo.page.evaluate((key) => localStorage.getItem(key), keepKey);
const addressFragment = (demo) => demo.page.evaluate(() => location.hash);
const choiceShown = (demo) => demo.page.isVisible('#editor-link-choice');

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

// Share, and the link the page made (copied, or shown to copy: the same
// address either way).
async function share(demo) {
    await demo.page.click('#share');
    await demo.page.waitForFunction(() => document.getElementById('share-status')?.dataset.kind === 'shared',
                                    null, {timeout: deadlineMs});
    return demo.page.inputValue('#share-address');
}

test('an edit and the table\'s values go through a link into a new page', async () => {
    const first = await openDemo((await newBrowser()).context, server.url);
    await typeAtEnd(first, '\n// A line of prose shared by link.\n');
    await pressKeys(first, ['w', 'p', '1', 'Shift+M', 'Shift+M', 'Shift+H', 'Shift+X']);
    await callDemo(first, 'glintara_pointer_drag', 41, -22);
    await callDemo(first, 'glintara_zoom_by', 2);
    assert.equal(await setParam(first, 'materials.floor.exponent', 20), '');
    const link = await share(first);
    assert.ok(link.startsWith(server.url), link);
    assert.match(new URL(link).hash, /^#share=[A-Za-z0-9_-]+$/);
    assert.equal(await addressFragment(first), '', 'Share leaves the page\'s own address alone');
    await waitForNewFrames(first);
    const want = {text: await editorText(first), values: await tableValues(first),
                  picture: await canvasPicture(first)};
    assert.notEqual(want.text, served);

    const second = await openDemo((await newBrowser()).context, link);
    const status = await shareStatus(second);
    assert.equal(status.kind, 'opened', status.text);
    await waitForNewFrames(second);
    assert.equal(await editorText(second), want.text);
    assert.match(await second.page.textContent('#editor-keep'), /shared link/);
    assertSameValues(await tableValues(second), want.values, 'the opened link');
    assert.ok(largestDifference(want.picture, await canvasPicture(second)) <= 1);
    assert.equal(await keptInStorage(second), null, 'a link\'s text is not kept until it is edited');
    assert.equal(await addressFragment(second), '', 'the link is taken out of the address once applied');
    assert.deepEqual([...first.problems, ...second.problems], []);
});

test('Share, edit, reload: the newer kept edit is shown and stored, and the address has no fragment',
     async () => {
    const demo = await openDemo((await newBrowser()).context, server.url);
    await typeAtEnd(demo, '\n// shared first\n');
    await share(demo);
    await typeAtEnd(demo, '// and edited after sharing\n');
    const newer = await editorText(demo);
    assert.match(newer, /shared first\n\/\/ and edited after sharing/);
    assert.equal(await keptInStorage(demo), newer);
    await reloadDemo(demo);
    assert.equal(await addressFragment(demo), '');
    assert.equal(await editorText(demo), newer);
    assert.equal(await keptInStorage(demo), newer);
    assert.match(await demo.page.textContent('#editor-keep'), /^Started from your edited text/);
    assert.deepEqual(demo.problems, []);
});

// Where the choice stands, and the editor under it with the choice shown
// and hidden, in CSS pixels.
async function boxes(demo) {
    return demo.page.evaluate(() => {
        const box = (element) => {
            const r = element.getBoundingClientRect();
            return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};
        };
        const choice = document.getElementById('editor-link-choice');
        const withChoice = box(document.getElementById('editor'));
        const choiceBox = box(choice);
        choice.hidden = true;
        const withoutChoice = box(document.getElementById('editor'));
        choice.hidden = false;
        return {choice: choiceBox, withChoice, withoutChoice};
    });
}

// The reader tries to type into the editor (and to rebuild) while the
// choice stands.
async function tryToType(demo, text) {
    await demo.page.click('.cm-content', {position: {x: 200, y: 150}});
    await demo.page.keyboard.press('Control+End');
    await demo.page.keyboard.type(text);
    await demo.page.keyboard.press('Control+Enter');
    await waitForNewFrames(demo);
}

test('a link opened while a different edit is kept changes nothing in storage until a choice is made',
     async () => {
    const {context} = await newBrowser();
    const mine = await openDemo(context, server.url);
    await typeAtEnd(mine, '\n// my own kept edit\n');
    const kept = await keptInStorage(mine);
    assert.match(kept, /my own kept edit/);
    await mine.page.close();

    const linked = served + '\n// the text of a link\n';
    const links = [
        {name: 'a link with a text', hash: fragmentOfState({v: 1, text: linked}), text: linked},
        {name: 'a link of the served file', hash: fragmentOfState({v: 1, params: {'shading.fill': true}}),
         text: served},
    ];
    for (const link of links) {
        const waiting = await openDemo(context, server.url + link.hash);
        assert.equal((await shareStatus(waiting)).kind, 'opened', link.name);
        assert.equal(await choiceShown(waiting), true, link.name);
        assert.equal(await editorText(waiting), link.text, link.name);
        assert.equal(await addressFragment(waiting), '', link.name);
        await tryToType(waiting, '// typed while the choice stands\n');
        assert.equal(await editorText(waiting), link.text, `${link.name}: no edit while choosing`);
        assert.equal(await keptInStorage(waiting), kept, link.name);
        // The choice stands over the editor: showing it moves nothing.
        const {choice, withChoice, withoutChoice} = await boxes(waiting);
        assert.deepEqual(withChoice, withoutChoice, link.name);
        assert.ok(choice.top >= withChoice.top && choice.bottom <= withChoice.bottom, link.name);
        // A reload, the choice not made: the kept edit, as it was.
        await reloadDemo(waiting);
        assert.equal(await editorText(waiting), kept, link.name);
        assert.equal(await choiceShown(waiting), false, link.name);
        assert.deepEqual(waiting.problems, [], link.name);
        await waiting.page.close();
    }

    const keepMine = await openDemo(context, server.url + links[0].hash);
    await shareStatus(keepMine);
    await keepMine.page.click('#editor-link-keep-mine');
    await waitForNewFrames(keepMine);
    assert.equal(await choiceShown(keepMine), false);
    assert.equal(await editorText(keepMine), kept);
    assert.equal(await keptInStorage(keepMine), kept);
    await typeAtEnd(keepMine, '// more of mine\n');
    const more = kept + '// more of mine\n';
    assert.equal(await keptInStorage(keepMine), more);
    await keepMine.page.close();

    const useLink = await openDemo(context, server.url + links[0].hash);
    await shareStatus(useLink);
    assert.equal(await keptInStorage(useLink), more);
    await useLink.page.click('#editor-link-use');
    assert.equal(await choiceShown(useLink), false);
    assert.equal(await keptInStorage(useLink), linked);
    await reloadDemo(useLink);
    assert.equal(await editorText(useLink), linked);
    await useLink.page.close();

    // A refused link leaves the kept edit in the editor, as a page without it.
    const refused = await openDemo(context, server.url + '#share=$$$$');
    assert.equal((await shareStatus(refused)).kind, 'refused');
    assert.equal(await editorText(refused), linked);
    assert.equal(await choiceShown(refused), false);
});

test('a link with an unknown parameter and a value out of range opens the rest and names both',
     async () => {
    const {context} = await newBrowser();
    const start = await openDemo(context, server.url);
    const startValues = await tableValues(start);
    await start.page.close();
    const text = served + '\n// a text that comes with wrong values\n';
    const cases = [
        {name: 'a new link', state: {v: 1, text, params: {
            'shading.specular': false, 'no.such.entry': 3, 'shading.meshResolution': 1e9,
            'lights[2].enabled': false, 'view.azimuth': 45}},
         named: [/no parameter no\.such\.entry/, /shading\.meshResolution takes 3 to 80/],
         applied: {'shading.specular': false, 'lights[2].enabled': false, 'view.azimuth': 45}},
        {name: 'an older link', state: {v: 1, text, keys: {specular: false, meshResolution: 1e9,
                                                        lights: [true, true, false, true]},
                                        view: {azimuth: 'x', elevation: 0.5, zoom: 2}},
         named: [/shading\.meshResolution takes 3 to 80/, /view\.azimuth takes/],
         applied: {'shading.specular': false, 'lights[2].enabled': false,
                   'view.elevation': 0.5 * 180 / Math.PI, 'view.zoom': 2}},
    ];
    for (const c of cases) {
        const demo = await openDemo(context, server.url + fragmentOfState(c.state));
        const status = await shareStatus(demo);
        assert.equal(status.kind, 'partly', `${c.name}: ${status.text}`);
        for (const named of c.named) assert.match(status.text, named, c.name);
        assert.equal(await editorText(demo), text, c.name);
        assertSameValues(await tableValues(demo), {...startValues, ...c.applied}, c.name);
        assert.deepEqual(demo.problems, [], c.name);
        await demo.page.close();
    }
});

test('a link made by the page whose links carried keys and view opens to the values it held',
     async () => {
    const legacy = JSON.parse(fs.readFileSync(new URL('./fixtures/legacy-share-link.json',
                                                      import.meta.url)));
    const sharedText = JSON.parse(zlib.inflateRawSync(
        Buffer.from(legacy.fragment.slice('#share='.length), 'base64url'))).text;
    const demo = await openDemo((await newBrowser()).context, server.url + legacy.fragment);
    const status = await shareStatus(demo);
    assert.equal(status.kind, 'opened', status.text);
    assert.equal(await editorText(demo), sharedText);
    // Entries the table gained since that page keep their start values.
    const list = JSON.parse(await demo.page.evaluate(
        (page) => page.callDemoText('glintara_params_list'), demo.pageModule));
    const starts = Object.fromEntries(list.map((p) => [p.name, p.start]));
    assertSameValues(await tableValues(demo), {...starts, ...legacy.values}, 'the older link');
    assert.equal(await addressFragment(demo), '');
    assert.deepEqual(demo.problems, []);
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
    {name: 'a view that is not an object', hash: fragmentOfState({v: 1, view: [1, 0, 2]}), why: /view/},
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
    const startValues = await tableValues(start);
    await start.page.close();
    for (const bad of badAddresses) {
        const demo = await openDemo(context, server.url + bad.hash);
        const status = await shareStatus(demo);
        assert.equal(status.kind, 'refused', `${bad.name}: ${status.text}`);
        assert.match(status.text, bad.why, bad.name);
        assert.match(status.text, /served Vantrel\.glsl runs/, bad.name);
        assert.equal(await editorText(demo), served, bad.name);
        assertSameValues(await tableValues(demo), startValues, bad.name);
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
