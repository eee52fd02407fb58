// The bytes of each file of a site folder, raw and gzipped (level 9, as a
// host that compresses would send them), largest first. Imported by
// web/bench/page-start.mjs; run by itself it prints the JSON list, which
// scripts/bench keeps for the -Os build.
//
//   node web/bench/site-sizes.mjs SITE_DIR
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

export function siteFiles(dir, prefix = '') {
    return fs.readdirSync(dir, {withFileTypes: true}).flatMap((entry) => {
        const name = `${prefix}${entry.name}`;
        if (entry.isDirectory()) return siteFiles(path.join(dir, entry.name), `${name}/`);
        const bytes = fs.readFileSync(path.join(dir, entry.name));
        return [{name, bytes: bytes.length, gzip: zlib.gzipSync(bytes, {level: 9}).length}];
    }).sort((a, b) => b.bytes - a.bytes);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    const [siteDir] = process.argv.slice(2);
    if (!siteDir) {
        console.error('usage: node web/bench/site-sizes.mjs SITE_DIR');
        process.exit(2);
    }
    console.log(JSON.stringify(siteFiles(siteDir)));
}
