// Keeps the editor's text in the browser's local storage across reloads,
// with a hash of the served file the edit started from (its base), so that
// the page can tell when the served file changed under a kept edit.
//
// Only a text that differs from the served file is kept; a text that
// equals it removes the kept one, so a reload after Reset (or after undoing
// every edit) starts from the served file again. When the storage refuses a
// text (over its quota) the older kept text is removed too: a reload must
// not bring back a text older than the one the page said it could not keep.

export const keepKey = 'glintara:Vantrel.glsl';
export const baseKey = 'glintara:Vantrel.glsl:base';

// A short hash of a text (53 bits, in hex): enough to tell one served file
// from another, and synchronous (crypto.subtle is neither, and is missing
// from pages served over plain http).
export function textHash(text) {
    let h1 = 0xdeadbeef;
    let h2 = 0x41c6ce57;
    for (let i = 0; i < text.length; i++) {
        const code = text.charCodeAt(i);
        h1 = Math.imul(h1 ^ code, 2654435761);
        h2 = Math.imul(h2 ^ code, 1597334677);
    }
    h1 = Math.imul(h1 ^ (h1 >>> 16), 2246822507) ^ Math.imul(h2 ^ (h2 >>> 13), 3266489909);
    h2 = Math.imul(h2 ^ (h2 >>> 16), 2246822507) ^ Math.imul(h1 ^ (h1 >>> 13), 3266489909);
    return (4294967296 * (2097151 & h2) + (h1 >>> 0)).toString(16);
}

function removeKept(storage) {
    storage.removeItem(keepKey);
    storage.removeItem(baseKey);
}

// Keeps `text`, an edit of the served file whose hash is `base` (null when
// unknown). Returns 'kept', 'served' (nothing kept: the text is the served
// file), 'not kept' (refused by the storage) or 'no storage' (the browser
// gives the page none, as with storage blocked for the site).
export function keepText(storage, text, servedText, base = null) {
    if (!storage) {
        return 'no storage';
    }
    try {
        if (text === servedText) {
            removeKept(storage);
            return 'served';
        }
        storage.setItem(keepKey, text);
        if (base === null) {
            storage.removeItem(baseKey);
        } else {
            storage.setItem(baseKey, base);
        }
        return 'kept';
    } catch (refused) {
        try {
            removeKept(storage);
        } catch (ignored) {
            // Storage that refuses even this keeps nothing of ours anyway.
        }
        return 'not kept';
    }
}

// The kept edit as {text, base} (base null for an edit kept without one),
// or null when there is none (or no storage).
export function keptEdit(storage) {
    if (!storage) {
        return null;
    }
    try {
        const text = storage.getItem(keepKey);
        return text === null ? null : {text, base: storage.getItem(baseKey)};
    } catch (refused) {
        return null;
    }
}

export function forgetText(storage) {
    if (storage) {
        try {
            removeKept(storage);
        } catch (refused) {
            // Nothing kept can be read back from such a storage.
        }
    }
}
