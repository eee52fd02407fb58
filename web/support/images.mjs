// Comparing two RGB(A) pictures of the same size pixel by pixel.
import {PNG} from 'pngjs';
import fs from 'node:fs';

export function readPng(file) {
    return PNG.sync.read(fs.readFileSync(file));
}

export function writePng(file, picture) {
    fs.writeFileSync(file, PNG.sync.write(picture));
}

function isLit(data, i) {
    return data[i] !== 0 || data[i + 1] !== 0 || data[i + 2] !== 0;
}

// Share of all pixels, and of the pixels lit (not black) in either
// picture, whose three channels all differ by at most `tolerance`.
export function agreement(a, b, tolerance = 8) {
    if (a.width !== b.width || a.height !== b.height) {
        throw new Error(`pictures of different sizes: ${a.width}x${a.height} and ${b.width}x${b.height}`);
    }
    let close = 0;
    let lit = 0;
    let litClose = 0;
    const pixels = a.width * a.height;
    for (let p = 0; p < pixels; p++) {
        const i = 4 * p;
        const near = Math.abs(a.data[i] - b.data[i]) <= tolerance &&
            Math.abs(a.data[i + 1] - b.data[i + 1]) <= tolerance &&
            Math.abs(a.data[i + 2] - b.data[i + 2]) <= tolerance;
        const anyLit = isLit(a.data, i) || isLit(b.data, i);
        if (near) close++;
        if (anyLit) {
            lit++;
            if (near) litClose++;
        }
    }
    return {all: close / pixels, lit: lit === 0 ? 1 : litClose / lit, litPixels: lit};
}

// Pixels whose channels differ by more than `tolerance`.
export function differingPixels(a, b, tolerance = 8) {
    let count = 0;
    for (let i = 0; i < a.data.length; i += 4) {
        if (Math.abs(a.data[i] - b.data[i]) > tolerance ||
            Math.abs(a.data[i + 1] - b.data[i + 1]) > tolerance ||
            Math.abs(a.data[i + 2] - b.data[i + 2]) > tolerance) {
            count++;
        }
    }
    return count;
}

// The bounding box of the lit pixels.
export function litBounds(picture) {
    let left = picture.width, right = -1, top = picture.height, bottom = -1;
    for (let y = 0; y < picture.height; y++) {
        for (let x = 0; x < picture.width; x++) {
            if (isLit(picture.data, 4 * (y * picture.width + x))) {
                left = Math.min(left, x); right = Math.max(right, x);
                top = Math.min(top, y); bottom = Math.max(bottom, y);
            }
        }
    }
    return {left, right, top, bottom};
}

// For one-pixel lines drawn by two drivers, which may put a line one pixel
// to either side: the share of the pixels lit in either picture for which
// the other picture has a pixel of nearly the same colour (channels within
// `tolerance`) at most one pixel away.
export function outlineAgreement(a, b, tolerance = 8) {
    if (a.width !== b.width || a.height !== b.height) {
        throw new Error(`pictures of different sizes: ${a.width}x${a.height} and ${b.width}x${b.height}`);
    }
    const {width, height} = a;
    const hasNear = (from, to, x, y) => {
        const i = 4 * (y * width + x);
        for (let dy = -1; dy <= 1; dy++) {
            for (let dx = -1; dx <= 1; dx++) {
                const nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                const j = 4 * (ny * width + nx);
                if (Math.abs(from.data[i] - to.data[j]) <= tolerance &&
                    Math.abs(from.data[i + 1] - to.data[j + 1]) <= tolerance &&
                    Math.abs(from.data[i + 2] - to.data[j + 2]) <= tolerance) {
                    return true;
                }
            }
        }
        return false;
    };
    let lit = 0;
    let matched = 0;
    for (let y = 0; y < height; y++) {
        for (let x = 0; x < width; x++) {
            const i = 4 * (y * width + x);
            const litA = isLit(a.data, i);
            const litB = isLit(b.data, i);
            if (!litA && !litB) continue;
            lit++;
            if ((!litA || hasNear(a, b, x, y)) && (!litB || hasNear(b, a, x, y))) matched++;
        }
    }
    return lit === 0 ? 1 : matched / lit;
}

// Largest difference of one colour channel between two pictures of the same
// size (alpha left out).
export function largestDifference(a, b) {
    if (a.width !== b.width || a.height !== b.height) {
        throw new Error(`pictures of ${a.width}x${a.height} and ${b.width}x${b.height}`);
    }
    let largest = 0;
    for (let i = 0; i < a.data.length; i++) {
        if ((i & 3) !== 3) largest = Math.max(largest, Math.abs(a.data[i] - b.data[i]));
    }
    return largest;
}
