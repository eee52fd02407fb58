// Share by link: the Share button makes a link that carries the editor's
// text (when it differs from the served file) and the parameter table's
// values that differ from their start (page/share-link.mjs), and copies it
// (or shows it to copy where the clipboard is not available). The page's
// own address stays as it is, so a reload opens what the reader has now.
//
// A page opened from such a link starts the demo on the served file, then
// sets the link's values through the table's set (a value the table
// refuses, or a name it does not know, is skipped and named in the page's
// word on the link), hands the link's text to the editor, which asks before
// it sets a kept edit aside, and takes the fragment out of its address.
import {editorText, endLinkWait, openLinkedText, openWithoutLink, servedFileText,
        startFromServedFile} from '../editor/editor.mjs';
import {startLesson, takenLesson, whenCourseLoaded} from './lessons.mjs';
import {callDemoText, isStopped, whenRunning} from './demo.mjs';
import {changedSettings, decodeFragment, encodeState, fragmentLimit, fragmentPrefix,
        settingsOfState, ShareRefused} from './share-link.mjs';

// ---- the demo's side ------------------------------------------------------------------

function tableList() {
    return JSON.parse(callDemoText('glintara_params_list'));
}

function currentState() {
    const state = {v: 1};
    const text = editorText();
    const lesson = takenLesson();
    // A lesson's text goes with its name even where it is the served file.
    if (text !== null && (lesson !== null || text !== servedFileText())) state.text = text;
    if (lesson !== null) state.lesson = lesson;
    const params = changedSettings(tableList());
    if (Object.keys(params).length > 0) state.params = params;
    return state;
}

// Every setting through the table's set; returns why each one it did not
// take was not taken.
function applySettings(settings) {
    const refused = [];
    for (const [name, value] of settings) {
        const reason = callDemoText('glintara_param_set', name, JSON.stringify(value));
        if (reason !== '') refused.push(reason);
    }
    return refused;
}

// ---- the page's side ----------------------------------------------------------------

function say(status, text, kind) {
    status.textContent = text;
    status.dataset.kind = kind;
}

// This page's address with `fragment` in place of its own.
function addressWith(fragment) {
    const url = new URL(location.href);
    url.hash = fragment;
    return url.href;
}

// Removes a link's fragment from the page's address (and from its entry in
// the history), so that a reload opens the reader's own kept edit.
function dropFragment() {
    history.replaceState(history.state, '', addressWith(''));
}

async function share(status, address) {
    const encoded = await encodeState(currentState());
    if (encoded.length > fragmentLimit) {
        say(status, 'This text is too large to share by link: Download saves it.', 'refused');
        return;
    }
    const url = addressWith(fragmentPrefix + encoded);
    address.value = url;
    try {
        await navigator.clipboard.writeText(url);
        address.hidden = true;
        say(status, 'A link to this text and these settings is copied: paste it to share them.', 'shared');
    } catch (unavailable) {
        address.hidden = false;
        address.select();
        say(status, 'Copy this link to share this text and these settings:', 'shared');
    }
}

async function openSharedFragment(fragment, status) {
    let state;
    try {
        state = await decodeFragment(fragment);
    } catch (error) {
        const why = error instanceof ShareRefused ? error.message : 'it cannot be read';
        await whenRunning;
        openWithoutLink();
        dropFragment();
        say(status, `The shared link in this address is refused (${why}); the served ` +
            'Vantrel.glsl runs.', 'refused');
        return;
    }
    await whenRunning;
    if (isStopped()) {
        openWithoutLink();
        return;
    }
    const {settings, unread} = settingsOfState(state);
    const refused = [...unread];
    if ('lesson' in state) {
        // The lesson's table values first, so that the link's own win.
        await whenCourseLoaded();
        endLinkWait();
        if (!startLesson(state.lesson, state.text ?? null)) {
            refused.push(`there is no lesson ${state.lesson}`);
        }
        refused.push(...applySettings(settings));
    } else {
        refused.push(...applySettings(settings));
        openLinkedText(state.text ?? servedFileText());
    }
    dropFragment();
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
    button.title = 'Copy a link to the text and the settings, to share them';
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
