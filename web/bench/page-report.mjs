// Writes the page's section of docs/PERFORMANCE.md ("The web page: size and
// start") from the JSON of web/bench/page-start.mjs and of
// web/tools/frame-time.mjs for the -O3 and the -Os build, replacing the
// section between its two marker comments, or adding it at the end.
//
//   node web/bench/page-report.mjs START.json O3_FRAMES.json OS_FRAMES.json \
//        OS_SITE_DIR DOC.md
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [startFile, o3File, osFile, osSite, docFile] = process.argv.slice(2);
if (!docFile) {
    console.error('usage: page-report.mjs START.json O3_FRAMES.json OS_FRAMES.json OS_SITE_DIR DOC.md');
    process.exit(2);
}
const begin = '<!-- page size and start: written by scripts/page-report -->';
const end = '<!-- end of page size and start -->';

const start = JSON.parse(fs.readFileSync(startFile, 'utf8'));
// Frame-time files hold one JSON object a line, one a round.
const rounds = (file) => fs.readFileSync(file, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
const o3 = rounds(o3File);
const os = rounds(osFile);

const kb = (bytes) => (bytes / 1024).toFixed(1);
const ms = (value) => value.toFixed(0);
const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const m = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[m] : (sorted[m - 1] + sorted[m]) / 2;
};
const sizeOf = (dir, name) => {
    const bytes = fs.readFileSync(path.join(dir, name));
    return {bytes: bytes.length, gzip: zlib.gzipSync(bytes, {level: 9}).length};
};

const total = start.files.reduce((sum, f) => ({bytes: sum.bytes + f.bytes, gzip: sum.gzip + f.gzip}),
                                 {bytes: 0, gzip: 0});
const lines = [
    begin,
    '## The web page: size and start',
    '',
    'The files of the site folder (`build/web/site`, what a full load of the page fetches), raw and',
    'gzipped (level 9, as a compressing host sends them), from the `-O3` build the scripts make:',
    '',
    '| File | Raw (KB) | Gzipped (KB) |',
    '|---|---:|---:|',
    ...start.files.map((f) => `| \`${f.name}\` | ${kb(f.bytes)} | ${kb(f.gzip)} |`),
    `| all | ${kb(total.bytes)} | ${kb(total.gzip)} |`,
    '',
    `From navigation to the first frame the demo draws, on ${start.browser}, over`,
    `${start.first_frame_ms.length} fresh loads from 127.0.0.1 (nothing cached): median`,
    `**${ms(start.median_first_frame_ms)} ms** (from ${ms(Math.min(...start.first_frame_ms))} to`,
    `${ms(Math.max(...start.first_frame_ms))} ms); the target is under 2 s. The machine's load`,
    `average was ${start.load_average_1min.toFixed(1)} on ${start.cores} cores at the end of the run:`,
    'other work slows every figure here, the frame times most.',
    '',
    `A storm of pointer moves (${Math.round(start.pointer_moves_per_second)} a second for`,
    `${start.seconds_per_span} s, dragging the view, filled Phong at the start resolution) leaves the`,
    `frame loop running at ${start.frame_ms_pointer_storm.toFixed(1)} ms a frame, against`,
    `${start.frame_ms_quiet.toFixed(1)} ms without it over the same span.`,
    '',
    '`-O3` against `-Os` (the closure compiler is not available: Debian\'s is from 2013 and emcc',
    'does not take it), sizes of the demo\'s module and the frame time at resolution 80, filled',
    `Phong (web/tools/frame-time.mjs), over ${o3.length} interleaved rounds:`,
    '',
    '| Build | `glintara.wasm` raw / gzipped (KB) | `glintara.js` raw / gzipped (KB) | Frame (ms, median of rounds) |',
    '|---|---:|---:|---:|',
];
const o3Wasm = start.files.find((f) => f.name === 'glintara.wasm');
const o3Js = start.files.find((f) => f.name === 'glintara.js');
const osWasm = sizeOf(osSite, 'glintara.wasm');
const osJs = sizeOf(osSite, 'glintara.js');
const o3Frame = median(o3.map((r) => r.median_ms_per_frame));
const osFrame = median(os.map((r) => r.median_ms_per_frame));
lines.push(`| -O3 | ${kb(o3Wasm.bytes)} / ${kb(o3Wasm.gzip)} | ${kb(o3Js.bytes)} / ${kb(o3Js.gzip)} | ${o3Frame.toFixed(1)} |`);
lines.push(`| -Os | ${kb(osWasm.bytes)} / ${kb(osWasm.gzip)} | ${kb(osJs.bytes)} / ${kb(osJs.gzip)} | ${osFrame.toFixed(1)} |`);
lines.push('');
const loaded = start.load_average_1min > start.cores / 2;
lines.push(loaded
    ? 'With the machine this loaded (more than half its cores busy with other work) the frame ' +
      'times of the two builds do not compare, so the build keeps `-O3`: run ' +
      '`scripts/page-report` on a quiet machine to decide.'
    : osFrame <= o3Frame
        ? '`-Os` is smaller and its frames were no slower: the web build could take it.'
        : '`-Os` is smaller but its frames were slower, so the web build keeps `-O3`.');
lines.push(end);
// Paragraphs (runs of prose lines) reflowed to lines of at most 96
// characters; tables, headings and markers stay as they are.
const wrapped = [];
let paragraph = [];
const flush = () => {
    let current = '';
    for (const word of paragraph.join(' ').split(' ')) {
        if (current !== '' && current.length + 1 + word.length > 96) {
            wrapped.push(current);
            current = word;
        } else {
            current = current === '' ? word : `${current} ${word}`;
        }
    }
    if (current !== '') wrapped.push(current);
    paragraph = [];
};
for (const line of lines) {
    if (line.startsWith('|') || line.startsWith('<!--') || line.startsWith('#') || line === '') {
        flush();
        wrapped.push(line);
    } else {
        paragraph.push(line);
    }
}
flush();
const section = wrapped.join('\n');

const doc = fs.existsSync(docFile) ? fs.readFileSync(docFile, 'utf8') : '';
const from = doc.indexOf(begin);
const to = doc.indexOf(end);
const updated = from >= 0 && to > from
    ? doc.slice(0, from) + section + doc.slice(to + end.length)
    : `${doc.replace(/\n*$/, '')}\n\n${section}\n`;
fs.writeFileSync(docFile, updated);
