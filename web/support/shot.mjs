// tools/glintara_shot's picture of the desktop demo after the same keys, the
// reference the web pictures are compared with.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {readPng} from './images.mjs';

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

// GLINTARA_SHOT names the tool (ctest sets it); it needs a DISPLAY.
export function shotTool() {
    const tool = process.env.GLINTARA_SHOT;
    if (!tool || !fs.existsSync(tool)) {
        throw new Error('GLINTARA_SHOT must name a built tools/glintara_shot');
    }
    return tool;
}

// keys as glintara_shot reads them ("w p H", "M*10").
export function desktopPicture(keys) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'glintara-shot-'));
    const file = path.join(dir, 'shot.png');
    try {
        execFileSync(shotTool(), [file, keys, path.join(repoRoot, 'data')], {stdio: ['ignore', 'ignore', 'pipe']});
        return readPng(file);
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}
