// The probe's answer as a table beside the picture: which surface the
// probed pixel shows, the lighting model's terms there (each a colour with
// its swatch and its numbers), the model's colour, the colour the frame
// holds, and their difference in 1/255 with its largest channel
// highlighted. It renders the JSON that glintara_probe returns and nothing
// else, so the table and the export always say the same.

const channels = ['r', 'g', 'b'];

function element(tag, attributes = {}, ...children) {
    const made = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) {
        if (name === 'className') {
            made.className = value;
        } else {
            made.setAttribute(name, value);
        }
    }
    made.append(...children);
    return made;
}

// Colours and factors to four places: finer than 1/255, and short.
export function formatNumber(value) {
    return value === null ? 'n/a' : value.toFixed(4);
}

function formatTriple(triple) {
    return triple.map(formatNumber).join(', ');
}

// A term's colour as the swatch shows it: clamped to what a screen can.
function swatchColour(triple) {
    const byte = (v) => Math.round(255 * Math.min(1, Math.max(0, v ?? 0)));
    return `rgb(${triple.map(byte).join(', ')})`;
}

// One row: a term's name, its swatch and its three channels. `largest`
// (a channel index) marks that cell as the largest difference.
function colourRow(term, label, triple, {swatch = true, digits = formatNumber, largest = -1} = {}) {
    const row = element('tr', {'data-term': term}, element('th', {scope: 'row'}, label));
    const swatchCell = element('td', {className: 'probe-swatch-cell'});
    if (swatch) {
        const mark = element('span', {className: 'probe-swatch', 'aria-hidden': 'true'});
        mark.style.background = swatchColour(triple);
        swatchCell.append(mark);
    }
    row.append(swatchCell);
    triple.forEach((value, i) => {
        const cell = element('td', {'data-channel': channels[i]}, digits(value));
        if (i === largest) {
            cell.className = 'probe-largest';
            cell.title = 'the largest difference';
        }
        row.append(cell);
    });
    return row;
}

function headRow() {
    return element('thead', {}, element('tr', {}, element('th', {scope: 'col'}, 'Term'),
                                        element('th', {scope: 'col'}, ''),
                                        ...channels.map((c) => element('th', {scope: 'col'}, c.toUpperCase()))));
}

// The channel whose difference is largest in size (-1 when all are 0).
export function largestChannel(difference) {
    let largest = -1;
    let size = 0;
    difference.forEach((value, i) => {
        if (value !== null && Math.abs(value) > size) {
            size = Math.abs(value);
            largest = i;
        }
    });
    return largest;
}

function lightName(index) {
    return `Light ${index + 1}`;
}

// What shapes one light's contribution, in one line above its rows.
function lightFactors(terms, specularForm) {
    return `N.L ${formatNumber(terms.nDotL)}, attenuation ${formatNumber(terms.attenuation)}, ` +
        `spot ${formatNumber(terms.spot)}, ${specularForm} ${formatNumber(terms.specularBase)}`;
}

function termRows(body, surface) {
    const {terms, settings} = surface;
    body.append(colourRow('emissive', 'Emissive', terms.emissive),
                colourRow('globalAmbient', 'Global ambient', terms.globalAmbient));
    for (const light of terms.lights) {
        const name = lightName(light.light);
        const key = `light${light.light + 1}`;
        body.append(element('tr', {className: 'probe-light', 'data-term': key},
                            element('th', {scope: 'row', colspan: '5'},
                                    `${name}: ${lightFactors(light, settings.specularForm)}`)),
                    colourRow(`${key}.ambient`, 'ambient', light.ambient),
                    colourRow(`${key}.diffuse`, 'diffuse', light.diffuse),
                    colourRow(`${key}.specular`, 'specular', light.specular));
        if (surface.material.fresnel) {
            body.append(colourRow(`${key}.fresnel`, 'Fresnel colour', light.fresnel));
        }
        body.append(colourRow(`${key}.sum`, 'attenuated, spot', light.sum));
    }
    body.append(colourRow('sum', 'Sum of the terms', terms.sum));
}

function surfaceLines(answer) {
    const {surface} = answer;
    const lines = [];
    const normal = surface.degenerateNormal
        ? 'a degenerate normal (no direction): the terms that need one are 0'
        : `normal (${formatTriple(surface.normal)})`;
    lines.push(`At (${formatTriple(surface.eyePosition)}) in eye space, ${normal}.`);
    const s = surface.settings;
    lines.push(`Specular from ${s.specularForm}, ${s.viewer} viewer` +
               (surface.material.fresnel ? ', Schlick-Fresnel on this material.' : '.'));
    return lines;
}

// Fills `box` with `answer` (glintara_probe's JSON, parsed).
export function renderProbe(box, answer) {
    const parts = [];
    const [x, y] = answer.pixel;
    const [width, height] = answer.drawingBuffer;
    const where = `Pixel (${x}, ${y}) of ${width}\u00d7${height}`;
    if (answer.error !== undefined) {
        parts.push(element('p', {className: 'probe-where'}, `${where}: `,
                           element('span', {className: 'probe-error'}, answer.error)));
        box.replaceChildren(...parts);
        return;
    }
    const body = element('tbody');
    if (answer.surface === null) {
        parts.push(element('p', {className: 'probe-where'}, `${where}, ${answer.program} program: `,
                           element('span', {className: 'probe-object'}, answer.message)));
        body.append(colourRow('clearColor', 'Clear colour', answer.clearColor));
    } else {
        parts.push(element('p', {className: 'probe-where'}, `${where}, ${answer.program} program: `,
                           element('span', {className: 'probe-object'}, answer.surface.object)));
        for (const line of surfaceLines(answer)) {
            parts.push(element('p', {className: 'probe-surface'}, line));
        }
        termRows(body, answer.surface);
    }
    // Said before the numbers: for Gouraud a difference is the lesson.
    if (answer.note !== undefined) {
        parts.push(element('p', {className: 'probe-note'}, answer.note));
    }
    // The answer first, where the eye lands; the terms that make it after.
    const answerRows = element('tbody', {className: 'probe-outcome'});
    if (answer.surface !== null) {
        answerRows.append(colourRow('model', 'Model (sum in 0..1)', answer.surface.model));
    }
    answerRows.append(colourRow('drawn', 'Drawn', answer.drawn),
                      colourRow('difference', 'Drawn \u2212 model (1/255)', answer.difference255,
                                {swatch: false, digits: (v) => (v === null ? 'n/a' : v.toFixed(1)),
                                 largest: largestChannel(answer.difference255)}));
    parts.push(element('table', {className: 'probe-terms', 'aria-label': 'The lighting model at the probed pixel'},
                       headRow(), answerRows, body));
    box.replaceChildren(...parts);
}
