// Share by link: the Share button writes the editor's text (when it differs
// from the served file), the state of the keys, the view and the settings
// panel's values into the address's fragment, deflated and in base64url,
// and copies the address (or shows it to copy where the clipboard is not
// available). A page opened at such an address starts the demo on the
// served file, then rebuilds from the shared text and applies the state.
//
// A fragment is untrusted input: it is refused as a whole, with a word in
// the page, when it does not decode, inflates past 64 KB (reading stops
// there), or holds anything but the fields below with values of their
// kinds; the served file then runs. Its text is only ever text: it goes to
// the editor and the demo's loader, never into the page's markup.
//
//   #share=BASE64URL(deflate-raw(UTF-8 JSON))
//   {"v": 1, "text"?: string, "keys"?: {...glintara_key_state()},
//    "view"?: {"azimuth", "elevation", "zoom"}, "params"?: {name: value}}
import {editorText, servedFileText, showLinkedText, startFromServedFile}
    from '../editor/editor.mjs';
import {callDemo, callDemoText, isStopped, whenRunning} from './demo.mjs';

export const fragmentPrefix = '#share=';
export const inflateLimit = 64 * 1024;
// Deflate never makes 64 KB much larger; a longer fragment is not ours.
const fragmentLimit = 4 * inflateLimit;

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

const keyFlags = ['gouraud', 'fill', 'culling', 'animation', 'halfway', 'fresnel', 'emissive',
                  'ambient', 'diffuse', 'specular', 'localViewer'];
const minMesh = 3;
const maxMesh = 80;

const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);
const isFiniteNumber = (value) => typeof value === 'number' && Number.isFinite(value);

function checkOnly(object, names, what) {
    for (const name of Object.keys(object)) {
        if (!names.includes(name)) throw new ShareRefused(`${what} has an unknown field`);
    }
}

function checkKeys(keys) {
    if (!isObject(keys)) throw new ShareRefused('its key state is not an object');
    checkOnly(keys, [...keyFlags, 'lights', 'meshResolution', 'orbitStep'], 'its key state');
    for (const flag of keyFlags) {
        if (flag in keys && typeof keys[flag] !== 'boolean') {
            throw new ShareRefused(`its key state "${flag}" is not true or false`);
        }
    }
    if ('lights' in keys && !(Array.isArray(keys.lights) && keys.lights.length === 4 &&
                              keys.lights.every((on) => typeof on === 'boolean'))) {
        throw new ShareRefused('its lights are not four times true or false');
    }
    if ('meshResolution' in keys && !(Number.isInteger(keys.meshResolution) &&
                                      keys.meshResolution >= minMesh &&
                                      keys.meshResolution <= maxMesh)) {
        throw new ShareRefused(`its mesh resolution is not a whole number from ${minMesh} to ${maxMesh}`);
    }
    if ('orbitStep' in keys && !(isFiniteNumber(keys.orbitStep) && keys.orbitStep > 0)) {
        throw new ShareRefused('its animation step is not a positive number');
    }
}

function checkView(view) {
    if (!isObject(view)) throw new ShareRefused('its view is not an object');
    checkOnly(view, ['azimuth', 'elevation', 'zoom'], 'its view');
    for (const name of ['azimuth', 'elevation', 'zoom']) {
        if (!isFiniteNumber(view[name])) throw new ShareRefused(`its view's ${name} is not a number`);
    }
}

function checkParams(params) {
    if (!isObject(params)) throw new ShareRefused('its settings are not an object');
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
    checkOnly(state, ['v', 'text', 'keys', 'view', 'params'], 'it');
    if (state.v !== 1) throw new ShareRefused('it is of another version');
    if ('text' in state && typeof state.text !== 'string') {
        throw new ShareRefused('its shader text is not a text');
    }
    if ('keys' in state) checkKeys(state.keys);
    if ('view' in state) checkView(state.view);
    if ('params' in state) checkParams(state.params);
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

// ---- the demo's side ------------------------------------------------------------------

// The settings panel's exports, where the demo has them.
function panelParams() {
    try {
        return JSON.parse(callDemoText('glintara_params_list'));
    } catch (missing) {
        return null;
    }
}

function currentState() {
    const state = {v: 1};
    const text = editorText();
    if (text !== null && text !== servedFileText()) state.text = text;
    state.keys = JSON.parse(callDemoText('glintara_key_state'));
    const {azimuth, elevation, zoom} = JSON.parse(callDemoText('glintara_view_state'));
    state.view = {azimuth, elevation, zoom};
    const params = panelParams();
    if (params !== null) {
        const changed = params.filter((p) => JSON.stringify(p.value) !== JSON.stringify(p.start));
        if (changed.length > 0) {
            state.params = Object.fromEntries(changed.map((p) => [p.name, p.value]));
        }
    }
    return state;
}

const keyCodes = {gouraud: 80, fill: 87, culling: 67, animation: 82, fresnel: 70, emissive: 69,
                  ambient: 65, diffuse: 68, specular: 83, localViewer: 86};
const keyH = 72;
const keyM = 77;
const keyX = 88;
const keyOne = 49;
// More presses of X than this would leave the range of doubles anyway.
const mostStepPresses = 4200;

const press = (code, shift = false) => callDemo('glintara_press_key', code, shift ? 1 : 0);

// Presses the keys that take the demo from its key state to `keys`, so
// that the state is reached through the keys' own handler.
function pressKeysTo(keys) {
    const now = JSON.parse(callDemoText('glintara_key_state'));
    for (const [flag, code] of Object.entries(keyCodes)) {
        if (flag in keys && keys[flag] !== now[flag]) press(code);
    }
    if ('halfway' in keys && keys.halfway !== now.halfway) press(keyH, keys.halfway);
    if ('lights' in keys) {
        keys.lights.forEach((on, k) => { if (on !== now.lights[k]) press(keyOne + k); });
    }
    if ('meshResolution' in keys) {
        const steps = keys.meshResolution - now.meshResolution;
        for (let i = 0; i < Math.abs(steps); i++) press(keyM, steps > 0);
    }
    if ('orbitStep' in keys) {
        const steps = Math.round(Math.log(keys.orbitStep / now.orbitStep) / Math.log(Math.SQRT2));
        const count = Math.min(Math.abs(steps), mostStepPresses);
        for (let i = 0; i < count; i++) press(keyX, steps > 0);
    }
}

// The reasons the demo gave for settings it did not take.
function applyParams(params) {
    if (panelParams() === null) return ['this page has no settings panel for the link\'s settings'];
    const refused = [];
    for (const [name, value] of Object.entries(params)) {
        const reason = callDemoText('glintara_param_set', name, JSON.stringify(value));
        if (reason !== '') refused.push(`${name}: ${reason}`);
    }
    return refused;
}

function applyState(state) {
    const text = servedFileText();
    if ('text' in state && state.text !== text) showLinkedText(state.text);
    if ('keys' in state) pressKeysTo(state.keys);
    if ('view' in state) {
        callDemo('glintara_view_set', state.view.azimuth, state.view.elevation, state.view.zoom);
    }
    return 'params' in state ? applyParams(state.params) : [];
}

// ---- the page's side ----------------------------------------------------------------

function say(status, text, kind) {
    status.textContent = text;
    status.dataset.kind = kind;
}

async function share(status, address) {
    const encoded = await encodeState(currentState());
    if (encoded.length > fragmentLimit) {
        say(status, 'This text is too large to share by link: Download saves it.', 'refused');
        return;
    }
    history.replaceState(null, '', fragmentPrefix + encoded);
    const url = location.href;
    address.value = url;
    try {
        await navigator.clipboard.writeText(url);
        address.hidden = true;
        say(status, 'The address of this text and view is copied: paste it to share them.', 'shared');
    } catch (unavailable) {
        address.hidden = false;
        address.select();
        say(status, 'Copy this address to share this text and view:', 'shared');
    }
}

async function openSharedFragment(fragment, status) {
    let state;
    try {
        state = await decodeFragment(fragment);
    } catch (error) {
        const why = error instanceof ShareRefused ? error.message : 'it cannot be read';
        say(status, `The shared link in this address is refused (${why}); the served ` +
            'Vantrel.glsl runs.', 'refused');
        return;
    }
    await whenRunning;
    if (isStopped()) return;
    const refused = applyState(state);
    say(status, refused.length === 0
        ? 'Opened from a shared link: its text and settings are applied.'
        : `Opened from a shared link; some settings were not taken: ${refused.join('; ')}.`,
        refused.length === 0 ? 'opened' : 'partly');
}

// The Share button after `after` and the line that reports on links below
// `bar`. Call before the demo starts: a page opened from a link starts the
// demo on the served file.
export function attachShare(after, bar) {
    const status = document.createElement('p');
    status.id = 'share-status';
    status.setAttribute('aria-live', 'polite');
    const address = document.createElement('input');
    address.id = 'share-address';
    address.readOnly = true;
    address.hidden = true;
    address.setAttribute('aria-label', 'Address to share');
    const button = document.createElement('button');
    button.type = 'button';
    button.id = 'share';
    button.title = 'Put the text, keys and view into the address, to share them';
    button.textContent = 'Share';
    button.disabled = true;
    after.after(button);
    bar.after(status, address);
    whenRunning.then(() => { button.disabled = false; });
    button.addEventListener('click', () => {
        share(status, address).catch((error) => say(status, `Sharing failed: ${error.message}`, 'refused'));
    });

    if (location.hash.startsWith(fragmentPrefix)) {
        startFromServedFile();
        openSharedFragment(location.hash.slice(fragmentPrefix.length), status);
    }
}
