// A share link's contents, with no page and no demo: the fragment's coding,
// the checks of its JSON, and the settings it brings as the parameter
// table's names and values. The table itself (its names, ranges and kinds)
// lives in the demo, which checks every value it is given; this module
// knows no limit of its own.
//
//   #share=BASE64URL(deflate-raw(UTF-8 JSON))
//   {"v": 1, "text"?: string, "lesson"?: string, "params"?: {name: value}}
//
// `lesson` names the lesson of the Lessons tab the link opens, started,
// with `text` as the reader's text for it.
//
// `params` holds the table's values that differ from their start. Links of
// the page that shared no table yet also carry `keys` (the key toggles, the
// four lights, the mesh resolution and the animation step under names of
// their own) and `view` (the angles in radians): they are read as the table
// entries they name, so that such a link opens to the same values.
//
// A fragment is untrusted input: it is refused as a whole when it does not
// decode, inflates past 64 KB (reading stops there), or is not an object of
// the fields above; a value inside it is only ever a value handed to the
// table's set, which may refuse it, and its text only ever text.

export const fragmentPrefix = '#share=';
export const inflateLimit = 64 * 1024;
// Deflate never makes 64 KB much larger; a longer fragment is not ours.
export const fragmentLimit = 4 * inflateLimit;

export class ShareRefused extends Error {}

// ---- the fragment's coding ------------------------------------------------------

export function toBase64Url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
        binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

export function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) {
        throw new ShareRefused('it is not base64url');
    }
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

async function readAll(stream, limit) {
    const reader = stream.getReader();
    const chunks = [];
    let total = 0;
    for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        total += value.length;
        if (total > limit) {
            // Stops the inflater: no more of a bomb is made.
            reader.cancel().catch(() => {});
            throw new ShareRefused(`it inflates to more than ${limit / 1024} KB`);
        }
        chunks.push(value);
    }
    const bytes = new Uint8Array(total);
    let at = 0;
    for (const chunk of chunks) {
        bytes.set(chunk, at);
        at += chunk.length;
    }
    return bytes;
}

function streamOf(bytes) {
    return new Blob([bytes]).stream();
}

export async function deflate(bytes) {
    return readAll(streamOf(bytes).pipeThrough(new CompressionStream('deflate-raw')), Infinity);
}

// The inflated bytes, refused past `limit` bytes or when not a whole
// deflate stream (truncated, not deflate at all).
export async function inflate(bytes, limit = inflateLimit) {
    try {
        return await readAll(streamOf(bytes).pipeThrough(new DecompressionStream('deflate-raw')),
                             limit);
    } catch (error) {
        if (error instanceof ShareRefused) throw error;
        throw new ShareRefused('it does not inflate (cut short, or not deflate data)');
    }
}

// ---- the state's fields -----------------------------------------------------------

const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

function checkOnly(object, names, what) {
    for (const name of Object.keys(object)) {
        if (!names.includes(name)) throw new ShareRefused(`${what} has an unknown field`);
    }
}

// The shared state in `json` (text), or ShareRefused.
export function checkedState(json) {
    let state;
    try {
        state = JSON.parse(json);
    } catch (error) {
        throw new ShareRefused('it is not JSON');
    }
    if (!isObject(state)) throw new ShareRefused('it is not an object');
    checkOnly(state, ['v', 'text', 'lesson', 'keys', 'view', 'params'], 'it');
    if (state.v !== 1) throw new ShareRefused('it is of another version');
    if ('text' in state && typeof state.text !== 'string') {
        throw new ShareRefused('its shader text is not a text');
    }
    if ('lesson' in state && (typeof state.lesson !== 'string' || state.lesson === '')) {
        throw new ShareRefused('its lesson is not a name');
    }
    if ('keys' in state && !isObject(state.keys)) {
        throw new ShareRefused('its key state is not an object');
    }
    if ('view' in state && !isObject(state.view)) throw new ShareRefused('its view is not an object');
    if ('params' in state && !isObject(state.params)) {
        throw new ShareRefused('its settings are not an object');
    }
    return state;
}

export async function encodeState(state) {
    return toBase64Url(await deflate(new TextEncoder().encode(JSON.stringify(state))));
}

// The state of a fragment (without its prefix), or ShareRefused.
export async function decodeFragment(fragment) {
    if (fragment.length > fragmentLimit) throw new ShareRefused('it is too long');
    const inflated = await inflate(fromBase64Url(fragment));
    let json;
    try {
        json = new TextDecoder('utf-8', {fatal: true}).decode(inflated);
    } catch (error) {
        throw new ShareRefused('it is not UTF-8 text');
    }
    return checkedState(json);
}

// ---- the state as the table's settings ---------------------------------------------

// The table entry of each field of an older link's `keys`.
const entryOfKey = {
    gouraud: 'shading.gouraud',
    fill: 'shading.fill',
    culling: 'shading.culling',
    animation: 'view.animation',
    halfway: 'shading.halfway',
    fresnel: 'shading.fresnel',
    emissive: 'shading.emissive',
    ambient: 'shading.ambient',
    diffuse: 'shading.diffuse',
    specular: 'shading.specular',
    localViewer: 'shading.localViewer',
    meshResolution: 'shading.meshResolution',
    orbitStep: 'view.animationSpeed',
};
const lightEntry = (k) => `lights[${k}].enabled`;
// An older link's view holds the angles in radians; the table's are degrees.
const degreesPerRadian = 180 / Math.PI;
const inDegrees = (value) => (typeof value === 'number' ? value * degreesPerRadian : value);
const entryOfView = {
    azimuth: ['view.azimuth', inDegrees],
    elevation: ['view.elevation', inDegrees],
    zoom: ['view.zoom', (value) => value],
};

// The settings of a checked state, in the order they are to be set:
// {settings: Map of table name -> value, unread: [why a field was not
// read]}. An older link's keys come first, then its view, then `params`,
// whose value wins where a name comes twice (older links carry a changed
// key both ways). A name the table does not know goes through as it is:
// the table's set names it.
export function settingsOfState(state) {
    const settings = new Map();
    const unread = [];
    for (const [field, value] of Object.entries(state.keys ?? {})) {
        if (field === 'lights') {
            if (Array.isArray(value)) {
                value.forEach((on, k) => settings.set(lightEntry(k), on));
            } else {
                unread.push('the link\'s lights are not a list');
            }
        } else if (field in entryOfKey) {
            settings.set(entryOfKey[field], value);
        } else {
            unread.push(`the link's key state has no field ${field}`);
        }
    }
    for (const [field, value] of Object.entries(state.view ?? {})) {
        if (field in entryOfView) {
            const [name, convert] = entryOfView[field];
            settings.set(name, convert(value));
        } else {
            unread.push(`the link's view has no field ${field}`);
        }
    }
    for (const [name, value] of Object.entries(state.params ?? {})) {
        // A later value moves to the end: it is set after the ones above.
        settings.delete(name);
        settings.set(name, value);
    }
    return {settings, unread};
}

// The values of the table's list (glintara_params_list) that differ from
// their start, name -> value, in the table's order.
export function changedSettings(list) {
    const changed = list.filter((p) => JSON.stringify(p.value) !== JSON.stringify(p.start));
    return Object.fromEntries(changed.map((p) => [p.name, p.value]));
}
