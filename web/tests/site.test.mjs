// The static site (build/web/site): it holds exactly the files a full load
// of the page requests, the page runs from it under a sub-path of a plain
// static server (Python's), and `scripts/run --web` serves that folder
// and nothing else of the build.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';
import {openDemo, waitForNewFrames} from '../support/demo-page.mjs';
import {siteDir, useBrowserSession} from '../support/session.mjs';

const session = useBrowserSession();
const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

function filesUnder(dir, prefix = '') {
    return fs.readdirSync(dir, {withFileTypes: true}).flatMap((entry) =>
        entry.isDirectory() ? filesUnder(path.join(dir, entry.name), `${prefix}${entry.name}/`)
                            : [`${prefix}${entry.name}`]);
}

// Opens the page at `url` recording every request the load makes, until
// the demo has drawn and the network has been quiet for a moment.
async function loadRecordingRequests(url) {
    const requested = [];
    const failed = [];
    // openDemo makes its own page: record on the context.
    const onRequest = (request) => requested.push(request.url());
    const onResponse = (response) => {
        if (response.status() >= 400) failed.push(`${response.status()} ${response.url()}`);
    };
    session.context.on('request', onRequest);
    session.context.on('response', onResponse);
    try {
        const demo = await openDemo(session.context, url);
        await demo.page.waitForLoadState('networkidle');
        await waitForNewFrames(demo);
        return {demo, requested, failed};
    } finally {
        session.context.off('request', onRequest);
        session.context.off('response', onResponse);
    }
}

// `url`'s path below `base`, or the whole address when it lies elsewhere.
function relativeTo(base, url) {
    return url.startsWith(base) ? url.slice(base.length) : url;
}

test('the site folder holds exactly the files a full load of the page requests', async () => {
    const {demo, requested, failed} = await loadRecordingRequests(session.url);
    const fetched = new Set(requested.filter((url) => !url.startsWith('data:'))
                                     .map((url) => relativeTo(session.url, url.split('#')[0])));
    // The page itself is requested as the folder's address.
    fetched.delete('');
    fetched.add('index.html');
    assert.deepEqual([...fetched].sort(), filesUnder(siteDir()).sort());
    assert.deepEqual(failed, []);
    assert.deepEqual(demo.problems, []);
    await demo.page.close();
});

// Python's http.server on a free port of 127.0.0.1 serving `root`;
// resolves to its address and a stop function once it listens.
function startPythonServer(root) {
    return new Promise((resolve, reject) => {
        const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                         '--directory', root],
                             {stdio: ['ignore', 'pipe', 'pipe']});
        let said = '';
        server.stdout.on('data', (chunk) => {
            said += chunk;
            const port = /port (\d+)/.exec(said);
            if (port) {
                resolve({url: `http://127.0.0.1:${port[1]}/`, stop: () => server.kill()});
            }
        });
        server.on('error', reject);
        server.on('exit', (code) => reject(new Error(`python3 http.server ended (${code})`)));
    });
}

test('served under /some/sub/path/ by a plain static server, the page runs', async () => {
    const root = fs.mkdtempSync(path.join(os.tmpdir(), 'glintara-site-'));
    fs.mkdirSync(path.join(root, 'some', 'sub'), {recursive: true});
    fs.symlinkSync(siteDir(), path.join(root, 'some', 'sub', 'path'));
    const server = await startPythonServer(root);
    try {
        const base = `${server.url}some/sub/path/`;
        const {demo, requested, failed} = await loadRecordingRequests(base);
        const outside = requested.filter((url) => !url.startsWith(base) && !url.startsWith('data:'));
        assert.deepEqual(outside, [], 'every address the page uses lies below its own');
        assert.deepEqual(failed, []);
        // The demo drew with the shader file it fetched from the sub-path.
        const text = await demo.page.evaluate(() => document.getElementById('console').textContent);
        assert.match(text, /Press ESCAPE to exit\.\n$/);
        assert.deepEqual(demo.problems, []);
        await demo.page.close();
    } finally {
        server.stop();
        fs.rmSync(root, {recursive: true, force: true});
    }
});

// `scripts/run --web 0` builds build/web (incrementally) and serves its
// site on a free port; resolves to the address it prints.
function startRunWeb() {
    return new Promise((resolve, reject) => {
        const run = spawn(path.join(repoRoot, 'scripts', 'run'), ['--web', '0'],
                          {stdio: ['ignore', 'pipe', 'inherit']});
        let said = '';
        run.stdout.on('data', (chunk) => {
            said += chunk;
            const address = /page is at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(said);
            if (address) resolve({url: address[1], stop: () => run.kill()});
        });
        run.on('error', reject);
        run.on('exit', (code) => reject(new Error(`scripts/run --web ended (${code}):\n${said}`)));
    });
}

test('scripts/run --web serves the site folder only', async () => {
    const run = await startRunWeb();
    try {
        const status = async (name) => (await fetch(run.url + name)).status;
        assert.equal(await status(''), 200);
        for (const name of filesUnder(path.join(repoRoot, 'build', 'web', 'site'))) {
            assert.equal(await status(name), 200, name);
        }
        for (const name of ['Makefile', 'app/Makefile', 'CMakeCache.txt', 'app/libglintara_app.a',
                            '../Makefile', 'site/index.html']) {
            assert.equal(await status(name), 404, name);
        }
    } finally {
        run.stop();
    }
});
