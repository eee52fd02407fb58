// The kept edit and the served file: an edit undone keeps nothing; an edit
// kept before the served file changed says so and offers both; an edit kept
// without a record of its served file gets the plain note.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {openDemo, reloadDemo} from '../support/demo-page.mjs';
import {download, editLine, lineInBlock, rebuildCount, served, waitForRebuilds}
    from '../support/editor-page.mjs';
import {useBrowserSession} from '../support/session.mjs';
import {startServer} from '../support/server.mjs';
import {siteDir} from '../support/session.mjs';

const session = useBrowserSession();
const line = lineInBlock('fragmentShader_PhongGouraud', 'fragColor = applyTextureMap');

// A browser of its own for each test (nothing kept from another), and a
// server whose Vantrel.glsl the test may change between loads.
async function withServer(run) {
    const overrides = {'Vantrel.glsl': served};
    const server = await startServer(siteDir(), {overrides});
    const context = await session.browser.newContext();
    try {
        await run(await openDemo(context, server.url), overrides);
    } finally {
        await context.close();
        await server.close();
    }
}

const keepNote = (demo) => demo.page.textContent('#editor-keep');
const choicesShown = (demo) => demo.page.isVisible('#editor-keep-choices');
const editorText = async (demo) => (await download(demo)).toString('utf8');
const keptInStorage = (demo) => demo.page.evaluate(() => localStorage.getItem('glintara:Vantrel.glsl'));

test('an edit undone back to the served text keeps nothing: after a reload the page shows the served file', async () => {
    await withServer(async (demo) => {
    await editLine(demo, line, [{text: ' // mine'}]);
    assert.match(await keepNote(demo), /kept/);
    const rebuilds = await rebuildCount(demo);
    await demo.page.keyboard.press('Control+z');
    await waitForRebuilds(demo, rebuilds + 1);
    assert.equal(await keptInStorage(demo), null);
    await reloadDemo(demo);
    assert.equal(await keepNote(demo), 'This is the served Vantrel.glsl.');
    assert.equal(await choicesShown(demo), false);
    });
});

test('an edit kept before the served file changed says so and offers both', async () => {
    await withServer(async (demo, overrides) => {
    await editLine(demo, line, [{text: ' // mine'}]);

    overrides['Vantrel.glsl'] = served + '// changed on the server\n';
    await reloadDemo(demo);
    assert.match(await keepNote(demo), /served Vantrel\.glsl has changed since/);
    assert.equal(await choicesShown(demo), true);
    assert.match(await editorText(demo), /\/\/ mine/);
    // Keep my edit: it now counts as made from the changed file.
    await demo.page.click('#editor-keep-mine');
    assert.equal(await choicesShown(demo), false);
    assert.match(await keepNote(demo), /kept/);
    await reloadDemo(demo);
    assert.match(await keepNote(demo), /^Started from your edited text/);
    assert.equal(await choicesShown(demo), false);

    overrides['Vantrel.glsl'] = served + '// changed again\n';
    await reloadDemo(demo);
    assert.equal(await choicesShown(demo), true);
    const rebuilds = await rebuildCount(demo);
    await demo.page.click('#editor-take-served');
    await waitForRebuilds(demo, rebuilds + 1);
    assert.equal(await keepNote(demo), 'This is the served Vantrel.glsl.');
    assert.equal(await choicesShown(demo), false);
    assert.match(await editorText(demo), /\/\/ changed again/);
    assert.doesNotMatch(await editorText(demo), /\/\/ mine/);
    assert.deepEqual(demo.problems, []);
    });
});

test('an edit kept without a record of its served file gets the plain note', async () => {
    await withServer(async (demo) => {
    await demo.page.evaluate((text) => localStorage.setItem('glintara:Vantrel.glsl', text),
                             served + '// kept by an older page\n');
    await reloadDemo(demo);
    assert.match(await keepNote(demo), /^Started from your edited text kept in this browser/);
    assert.equal(await choicesShown(demo), false);
    });
});
