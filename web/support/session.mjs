// One browser and one page server for a test file: the built page from
// GLINTARA_WEB_SITE (ctest sets it; build/web/app otherwise).
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {after, before} from 'node:test';
import {launchBrowser} from './browser.mjs';
import {startServer} from './server.mjs';

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

export function siteDir() {
    return process.env.GLINTARA_WEB_SITE || path.join(repoRoot, 'build', 'web', 'app');
}

// Returns an object whose browser, url and serve() are ready inside tests.
// serve(overrides) starts a second server of the same page with other
// files beside it (see server.mjs); it is stopped after the file's tests.
export function useBrowserSession() {
    const session = {};
    const extraServers = [];
    before(async () => {
        session.browser = await launchBrowser();
        session.context = session.browser.context;
        const server = await startServer(siteDir());
        extraServers.push(server);
        session.url = server.url;
    });
    session.serve = async (overrides) => {
        const server = await startServer(siteDir(), {overrides});
        extraServers.push(server);
        return server.url;
    };
    after(async () => {
        if (session.browser) await session.browser.close();
        await Promise.all(extraServers.map((server) => server.close()));
    });
    return session;
}
