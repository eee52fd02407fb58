// How closely a web picture must agree with glintara_shot's picture of the
// same keys.
import assert from 'node:assert/strict';
import {agreement, outlineAgreement} from './images.mjs';

// Filled polygons: at least 99% of all pixels, and 98% of the pixels lit in
// either picture, within 8/255 in every channel.
export function assertFilledAgree(web, desktop, what) {
    const {all, lit} = agreement(web, desktop, 8);
    assert.ok(all >= 0.99, `${what}: ${(100 * all).toFixed(2)}% of all pixels agree (want 99%)`);
    assert.ok(lit >= 0.98, `${what}: ${(100 * lit).toFixed(2)}% of the lit pixels agree (want 98%)`);
}

// Outlines are one-pixel lines, and two drivers (Mesa's llvmpipe on the
// desktop, SwiftShader in the browser) put many of them one pixel apart: a
// plain pixel-by-pixel match of the lit pixels measured only 87% to 97% for
// the same keys. So a lit pixel counts as matched when the other picture
// has a pixel of its colour (within 8/255) at most one pixel away. Measured
// so for the same keys (outlines at the start, after C, after Shift+M x 10
// and after the arrows): 99.6% to 99.9%; for pictures that really differ
// the least, outlines with and without back-face culling: 86%. 98% lies
// between, with room on both sides.
export const outlineThreshold = 0.98;

export function assertOutlinesAgree(web, desktop, what) {
    const matched = outlineAgreement(web, desktop, 8);
    assert.ok(matched >= outlineThreshold,
              `${what}: ${(100 * matched).toFixed(2)}% of the lit outline pixels match (want ${100 * outlineThreshold}%)`);
}
