// Serves the built page on 127.0.0.1 and prints its address:
//   node web/tools/serve.mjs SITE_DIR [PORT]
// PORT 0 takes any free port; a busy port is an error.
import {startServer} from '../support/server.mjs';

const [siteDir, portText = '8080'] = process.argv.slice(2);
if (!siteDir) {
    console.error('usage: serve.mjs SITE_DIR [PORT]');
    process.exit(2);
}
try {
    const server = await startServer(siteDir, {port: Number(portText)});
    console.log(`glintara: the demo's page is at ${server.url} (Ctrl+C stops the server)`);
} catch (error) {
    console.error(`glintara: cannot serve on 127.0.0.1:${portText}: ${error.message}`);
    process.exit(1);
}
