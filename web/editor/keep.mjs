// Keeps the editor's text in the browser's local storage across reloads.
//
// Only a text that differs from the served file is kept; a text that
// equals it removes the kept one, so a reload after Reset (or after undoing
// every edit) starts from the served file again. When the storage refuses a
// text (over its quota) the older kept text is removed too: a reload must
// not bring back a text older than the one the page said it could not keep.

export const keepKey = 'glintara:Vantrel.glsl';

// Returns 'kept', 'served' (nothing kept: the text is the served file),
// 'not kept' (refused by the storage) or 'no storage' (the browser gives the
// page none, as with storage blocked for the site).
export function keepText(storage, text, servedText) {
    if (!storage) {
        return 'no storage';
    }
    try {
        if (text === servedText) {
            storage.removeItem(keepKey);
            return 'served';
        }
        storage.setItem(keepKey, text);
        return 'kept';
    } catch (refused) {
        try {
            storage.removeItem(keepKey);
        } catch (ignored) {
            // Storage that refuses even this keeps nothing of ours anyway.
        }
        return 'not kept';
    }
}

// The kept text, or null when there is none (or no storage).
export function keptText(storage) {
    if (!storage) {
        return null;
    }
    try {
        return storage.getItem(keepKey);
    } catch (refused) {
        return null;
    }
}

export function forgetText(storage) {
    if (storage) {
        try {
            storage.removeItem(keepKey);
        } catch (refused) {
            // Nothing kept can be read back from such a storage.
        }
    }
}
