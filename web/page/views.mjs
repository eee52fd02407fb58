// The views that explain the picture, on the page's side: the Split, Probe
// and Difference buttons beside the presets, the split view's divider
// dragged with the mouse or a finger and its two sides' labels, the probe
// picked by Alt+click (or a click in probe mode) with its marker and its
// table (page/probe-table.mjs), and the difference view's figures.
//
// Every value lives in the demo's parameter table (the "views." entries):
// the page reads them each display refresh and writes them through the
// table's checked set, so the panel, a share link, a preset and Reset all
// see the same. The probed pixel is kept there as fractions of the width
// and height, so it stays on its place of the picture across resizes; the
// page asks glintara_probe about it again whenever something that could
// change its answer changed.
import {callDemo, callDemoText, isStopped, whenRunning} from './demo.mjs';
import {renderProbe} from './probe-table.mjs';

// A drag that starts this close to the divider (CSS px) moves it.
export const dividerGrabPx = 6;
// A press that moves further than this before it is let go is a drag (an
// orbit), not a click that probes.
const clickSlackPx = 4;
// While the animation runs every frame changes the answer: one probe per
// this many milliseconds is enough to read, and costs a frame each.
const reprobeMs = 100;

export const splitLabels = {gouraud: 'Gouraud: per vertex', phong: 'Phong: per fragment'};

const names = {split: 'views.split', divider: 'views.divider', probe: 'views.probe',
               probeX: 'views.probeX', probeY: 'views.probeY', difference: 'views.difference'};

let ready = false;
const live = () => ready && !isStopped();

function tableValue(name) {
    return JSON.parse(callDemoText('glintara_param_get', name));
}

function setTable(name, value) {
    return callDemoText('glintara_param_set', name, JSON.stringify(value));
}

// The views' values as the table holds them now.
function readViews() {
    return Object.fromEntries(Object.entries(names).map(([key, name]) => [key, tableValue(name)]));
}

// ---- pixels ---------------------------------------------------------------------

// The drawing-buffer pixel under CSS point (clientX, clientY) of `canvas`,
// counted from the top left, or null off the canvas.
export function bufferPixelAt(canvas, clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    const fx = (clientX - box.left) / box.width;
    const fy = (clientY - box.top) / box.height;
    if (!(fx >= 0 && fx < 1 && fy >= 0 && fy < 1)) return null;
    return {x: Math.min(canvas.width - 1, Math.floor(fx * canvas.width)),
            y: Math.min(canvas.height - 1, Math.floor(fy * canvas.height))};
}

// The pixel whose centre the fractions name, in a buffer of `size` pixels
// (the pixel's centre is what the page stores, so a pixel comes back as
// itself).
function pixelOfFraction(fraction, size) {
    return Math.min(size - 1, Math.max(0, Math.floor(fraction * size)));
}

function probedPixel(canvas, views) {
    return {x: pixelOfFraction(views.probeX, canvas.width), y: pixelOfFraction(views.probeY, canvas.height)};
}

// ---- the page's parts -------------------------------------------------------------

function toggleButton(bar, id, text, title, name) {
    const button = document.createElement('button');
    button.type = 'button';
    button.id = id;
    button.textContent = text;
    button.title = title;
    button.setAttribute('aria-pressed', 'false');
    button.disabled = true;
    button.addEventListener('click', () => {
        if (live()) setTable(name, !tableValue(name));
    });
    bar.append(button);
    return button;
}

function overlayPart(overlay, className, text = '') {
    const part = document.createElement('div');
    part.className = className;
    part.textContent = text;
    part.hidden = true;
    overlay.append(part);
    return part;
}

// The difference view's words for glintara_difference_json's figures.
export function differenceText(figures) {
    if (figures.reference === 'failed') {
        return 'The served Vantrel.glsl did not build: there is no reference picture to compare with.';
    }
    if (figures.reference !== 'built') {
        return 'Building the reference programs from the served Vantrel.glsl\u2026';
    }
    const percent = (100 * figures.share).toFixed(2);
    return `Difference from the served shaders: ${figures.pixels} of ${figures.total} pixels ` +
        `(${percent}%) differ by more than 2/255`;
}

// ---- following the table ------------------------------------------------------------

function showButtons(buttons, views) {
    for (const [key, button] of Object.entries(buttons)) {
        button.disabled = !live();
        button.setAttribute('aria-pressed', String(views[key] === true));
    }
}

function showSplit(parts, views) {
    const on = views.split === true;
    for (const part of [parts.divider, parts.gouraud, parts.phong]) part.hidden = !on;
    if (on) parts.divider.style.left = `${100 * views.divider}%`;
}

// Answers of the probe are asked for again when any table value, the
// drawing buffer or the programs changed since the answer shown.
function probeSignature(canvas, pixel) {
    return `${pixel.x},${pixel.y} ${canvas.width}x${canvas.height} ` +
        `${callDemo('glintara_build_count')} ${callDemoText('glintara_params_list')}`;
}

// Starts the views' part of the page: `bar` gets the buttons, `overlay` (a
// box over the canvas) the divider, the labels, the marker and the
// figures, `probeBox` the probe's table. Returns claimsPointer(event), which
// says whether a press on the canvas is the views' (the divider's or a
// probe's) and so not an orbit. `servedText()` is the served shader file's
// text (null when it could not be fetched): the difference view compares
// with it even when the demo started from a kept edit.
export function attachViews({canvas, bar, overlay, probeBox, servedText}) {
    const buttons = {
        split: toggleButton(bar, 'view-split', 'Split', 'Gouraud left of a divider, Phong right of it',
                            names.split),
        probe: toggleButton(bar, 'view-probe', 'Probe',
                            'Click the picture (or Alt+click at any time) to see why a pixel looks as it does',
                            names.probe),
        difference: toggleButton(bar, 'view-difference', 'Difference',
                                 'Where the picture differs from the served shaders\u2019 picture',
                                 names.difference),
    };
    const parts = {
        divider: overlayPart(overlay, 'view-divider'),
        gouraud: overlayPart(overlay, 'view-label view-label-gouraud', splitLabels.gouraud),
        phong: overlayPart(overlay, 'view-label view-label-phong', splitLabels.phong),
        marker: overlayPart(overlay, 'probe-marker'),
        figures: overlayPart(overlay, 'view-figures'),
    };
    const answerBox = probeBox.querySelector('.probe-answer');
    const hint = probeBox.querySelector('.probe-hint');

    let shownSignature = null;
    let lastProbeTime = -Infinity;
    let shownFigures = null;

    const showAnswer = (answer) => {
        renderProbe(answerBox, answer);
        hint.hidden = true;
    };

    const showProbe = (views, now) => {
        const on = views.probe === true;
        parts.marker.hidden = !on;
        if (!on) {
            shownSignature = null;
            return;
        }
        // Opened when the probe comes on; closed by the reader, it stays so.
        if (shownSignature === null) probeBox.open = true;
        parts.marker.style.left = `${100 * views.probeX}%`;
        parts.marker.style.top = `${100 * views.probeY}%`;
        const pixel = probedPixel(canvas, views);
        const signature = probeSignature(canvas, pixel);
        if (signature === shownSignature || now - lastProbeTime < reprobeMs) return;
        showAnswer(JSON.parse(callDemoText('glintara_probe', pixel.x, pixel.y)));
        // Taken after the probe: drawing the frame again changes nothing
        // the signature holds.
        shownSignature = probeSignature(canvas, pixel);
        lastProbeTime = now;
    };

    const showDifference = (views) => {
        parts.figures.hidden = views.difference !== true;
        if (parts.figures.hidden) {
            shownFigures = null;
            return;
        }
        const figures = callDemoText('glintara_difference_json');
        if (figures !== shownFigures) {
            shownFigures = figures;
            parts.figures.textContent = differenceText(JSON.parse(figures));
        }
    };

    const follow = (now) => {
        if (live()) {
            const views = readViews();
            showButtons(buttons, views);
            showSplit(parts, views);
            showProbe(views, now);
            showDifference(views);
        } else if (isStopped()) {
            showButtons(buttons, {});
            return;
        }
        requestAnimationFrame(follow);
    };
    whenRunning.then(() => {
        ready = true;
        // Shown, like the presets, once they can act.
        bar.hidden = false;
        probeBox.hidden = false;
        const served = servedText();
        if (served !== null) callDemo('glintara_set_reference_text', served);
        requestAnimationFrame(follow);
    });

    // ---- the pointer ----------------------------------------------------------

    const nearDivider = (clientX) => {
        if (tableValue(names.split) !== true) return false;
        const box = canvas.getBoundingClientRect();
        return Math.abs(clientX - (box.left + tableValue(names.divider) * box.width)) <= dividerGrabPx;
    };
    const claimsPointer = (event) => live() && (event.altKey || nearDivider(event.clientX));

    // Probes the pixel under the CSS point: a point off the canvas changes
    // nothing. The pixel's centre goes into the table.
    const probeAt = (clientX, clientY) => {
        const pixel = bufferPixelAt(canvas, clientX, clientY);
        if (pixel === null) return;
        setTable(names.probeX, (pixel.x + 0.5) / canvas.width);
        setTable(names.probeY, (pixel.y + 0.5) / canvas.height);
        setTable(names.probe, true);
        // Answered at once, not after the next display refresh.
        shownSignature = null;
        probeBox.open = true;
        lastProbeTime = -Infinity;
        showProbe(readViews(), performance.now());
    };

    // pointerId -> what the press does: {divider} or {probe, x, y}.
    const presses = new Map();
    canvas.addEventListener('pointerdown', (event) => {
        if (!live() || (event.pointerType === 'mouse' && event.button !== 0)) return;
        if (nearDivider(event.clientX)) {
            canvas.setPointerCapture(event.pointerId);
            event.preventDefault();
            presses.set(event.pointerId, {divider: true});
        } else if (event.altKey) {
            event.preventDefault();
            probeAt(event.clientX, event.clientY);
        } else if (tableValue(names.probe) === true) {
            // Orbit takes the press as well: a drag turns the view, a click
            // probes.
            presses.set(event.pointerId, {probe: true, x: event.clientX, y: event.clientY});
        }
    });
    canvas.addEventListener('pointermove', (event) => {
        const press = presses.get(event.pointerId);
        if (!press?.divider || !live()) return;
        const box = canvas.getBoundingClientRect();
        setTable(names.divider, Math.min(1, Math.max(0, (event.clientX - box.left) / box.width)));
    });
    const release = (event) => {
        const press = presses.get(event.pointerId);
        presses.delete(event.pointerId);
        if (press?.probe && event.type === 'pointerup' && live() &&
            Math.hypot(event.clientX - press.x, event.clientY - press.y) <= clickSlackPx) {
            probeAt(press.x, press.y);
        }
    };
    canvas.addEventListener('pointerup', release);
    canvas.addEventListener('pointercancel', release);

    return claimsPointer;
}
