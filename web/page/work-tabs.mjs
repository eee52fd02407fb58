// The right column's two tabs: the shader editor, or the parameter panel in
// its place. The panel stands beside the picture, never under it, so the
// picture stays in view while a value changes; the pane keeps its size
// whichever tab is shown. The pane's data-tab says which one is ('editor'
// or 'parameters'), and listeners hear every change.

const listeners = [];
let tabs = [];
let pane = null;

function show(chosen) {
    for (const tab of tabs) {
        const selected = tab === chosen;
        tab.setAttribute('aria-selected', String(selected));
        tab.tabIndex = selected ? 0 : -1;
        document.getElementById(tab.getAttribute('aria-controls')).hidden = !selected;
    }
    pane.dataset.tab = chosen.dataset.tab;
    for (const listener of listeners) {
        listener(chosen.dataset.tab);
    }
}

// listener(name) after each change of tab.
export function onTabShown(listener) {
    listeners.push(listener);
}

export function showTab(name) {
    const tab = tabs.find((t) => t.dataset.tab === name);
    if (tab !== undefined && tab.getAttribute('aria-selected') !== 'true') {
        show(tab);
    }
}

// `container` holds the buttons of role tab (each naming its panel by
// aria-controls and its name by data-tab); `workPane` is the pane both fill.
export function attachWorkTabs(container, workPane) {
    pane = workPane;
    tabs = [...container.querySelectorAll('[role="tab"]')];
    container.addEventListener('click', (event) => {
        const tab = event.target.closest('[role="tab"]');
        if (tab !== null) {
            showTab(tab.dataset.tab);
        }
    });
    // Arrow keys move between the tabs, as a tab list's keys do.
    container.addEventListener('keydown', (event) => {
        const at = tabs.indexOf(event.target);
        if (at < 0 || (event.key !== 'ArrowLeft' && event.key !== 'ArrowRight')) {
            return;
        }
        const next = tabs[(at + (event.key === 'ArrowRight' ? 1 : tabs.length - 1)) % tabs.length];
        showTab(next.dataset.tab);
        next.focus();
        event.preventDefault();
        event.stopPropagation();
    });
    pane.dataset.tab = tabs.find((t) => t.getAttribute('aria-selected') === 'true').dataset.tab;
}
