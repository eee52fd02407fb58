// The key table folds away under the canvas: open on a first visit, then
// as the reader left it (remembered in the browser).
const openKey = 'glintara:keys-open';

export function rememberKeysFold(details) {
    let storage = null;
    try {
        storage = window.localStorage;
        const stored = storage.getItem(openKey);
        if (stored !== null) {
            details.open = stored === '1';
        }
    } catch (blocked) {
        // Without storage the table opens on every visit.
    }
    details.addEventListener('toggle', () => {
        try {
            storage?.setItem(openKey, details.open ? '1' : '0');
        } catch (refused) {
            // Not remembered, then.
        }
    });
}
