// Debian's chromium, headless, with WebGL 2 on SwiftShader, driven through
// playwright-core (no browser of its own is downloaded).
import {chromium} from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';

// GLINTARA_CHROMIUM names the browser; otherwise `chromium` on PATH.
export function chromiumPath() {
    if (process.env.GLINTARA_CHROMIUM) {
        return process.env.GLINTARA_CHROMIUM;
    }
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
        const candidate = path.join(dir, 'chromium');
        try {
            fs.accessSync(candidate, fs.constants.X_OK);
            return candidate;
        } catch {
            // not in this folder
        }
    }
    throw new Error('chromium is not on PATH (scripts/lib.sh installs Debian\'s package)');
}

export async function launchBrowser() {
    const browser = await chromium.launch({
        executablePath: chromiumPath(),
        headless: true,
        args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader',
               '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
    });
    const newContext = (deviceScaleFactor = 1) =>
        browser.newContext({viewport: {width: 1400, height: 900}, deviceScaleFactor});
    const context = await newContext();
    return {browser, context, newContext, close: () => browser.close()};
}
