// A static file server for the page on 127.0.0.1 only. Tests may put other
// files beside the page (a broken shader file, for one) or take one away,
// without touching the built folder.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const contentTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.glsl': 'text/plain; charset=utf-8',
};

// overrides: file name -> its text or bytes, or null for "not there".
export function startServer(rootDir, {port = 0, overrides = {}} = {}) {
    const root = path.resolve(rootDir);
    const server = http.createServer((request, response) => {
        const urlPath = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
        const name = urlPath === '/' ? 'index.html' : urlPath.replace(/^\/+/, '');
        const send = (status, body, type) => {
            response.writeHead(status, {'Content-Type': type, 'Cache-Control': 'no-store'});
            response.end(body);
        };
        if (Object.prototype.hasOwnProperty.call(overrides, name)) {
            const body = overrides[name];
            if (body === null) {
                send(404, 'not found', 'text/plain');
            } else {
                send(200, body, contentTypes[path.extname(name)] || 'application/octet-stream');
            }
            return;
        }
        const file = path.resolve(root, name);
        if (!file.startsWith(root + path.sep)) {
            send(403, 'forbidden', 'text/plain');
            return;
        }
        fs.readFile(file, (error, body) => {
            if (error) {
                send(404, 'not found', 'text/plain');
            } else {
                send(200, body, contentTypes[path.extname(file)] || 'application/octet-stream');
            }
        });
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => {
            const {port: chosen} = server.address();
            resolve({
                url: `http://127.0.0.1:${chosen}/`,
                close: () => new Promise((done) => server.close(done)),
            });
        });
    });
}
