// The parameter panel beside the canvas, in the right column's
// Parameters tab (page/work-tabs.mjs): lil-gui, open while its tab is
// shown, with the folders Shading, Lights, Materials, View and Views. It is
// built from the demo's own list of parameters (glintara_params_list), so
// a parameter added to the demo's table appears here with no change to
// this file; every change goes through the demo's checked set
// (glintara_param_set) and "Reset all" through glintara_params_reset.
// While the panel is open it reads the values back every display refresh,
// so a key pressed in the picture shows in it at once. Numbers show as
// many decimals as their step has. What the list may say beyond a
// parameter's name, kind, range and step is read where present and
// otherwise left to the defaults: `group` names a light's or
// material's sub-folder (else the name's prefix), `inverted` shows a
// toggle's opposite (a check box that reads the other way round), and
// `logarithmic` gives a number a slider whose steps grow with the value;
// `displayMin` and `displayMax` are a slider's ends where the range is
// wider than any slider (the animation step's).
//
// Keys typed into the panel's fields are the panel's alone: the window's
// key listeners the demo adds (emscripten's GLFW) are not handed events
// aimed at the panel, as the editor does for its own box.
import GUI from 'lil-gui';

import {installKeyGuard} from '../editor/key-guard.mjs';
import {callDemo, callDemoText, whenRunning} from './demo.mjs';
import {onTabShown} from './work-tabs.mjs';

// Sub-folders of these folders, one per light and per material.
const nestedFolders = new Set(['Lights', 'Materials']);
const folderOrder = ['Shading', 'Lights', 'Materials', 'View', 'Views'];
const axes = ['x', 'y', 'z'];

let gui = null;
let bindings = [];

function readList() {
    return JSON.parse(callDemoText('glintara_params_list'));
}

function send(name, value) {
    return callDemoText('glintara_param_set', name, JSON.stringify(value));
}

function groupOf(name) {
    return name.slice(0, name.lastIndexOf('.'));
}

// Decimals of a step as written (0.01 -> 2, 1 -> 0, 1e-3 -> 3), or
// undefined for no step.
export function stepDecimals(step) {
    if (typeof step !== 'number' || !Number.isFinite(step) || step <= 0) {
        return undefined;
    }
    for (let decimals = 0; decimals < 10; decimals++) {
        if (Math.abs(Math.round(step * 10 ** decimals) - step * 10 ** decimals) < 1e-9) {
            return decimals;
        }
    }
    return 10;
}

// The value of a parameter as lil-gui holds it, and back.
function toPanel(p, value) {
    if (p.kind === 'colour') {
        return {r: value[0], g: value[1], b: value[2]};
    }
    if (p.kind === 'toggle' && p.inverted === true) {
        return !value;
    }
    return value;
}

function fromPanel(p, held) {
    if (p.kind === 'colour') {
        return [held.r, held.g, held.b];
    }
    if (p.kind === 'toggle' && p.inverted === true) {
        return !held;
    }
    return held;
}

function folderFor(p, folders, groups) {
    let folder = folders.get(p.folder);
    if (folder === undefined) {
        folder = gui.addFolder(p.folder);
        folders.set(p.folder, folder);
    }
    if (!nestedFolders.has(p.folder)) {
        return folder;
    }
    const group = groupOf(p.name);
    let sub = groups.get(group);
    if (sub === undefined) {
        sub = folder.addFolder(typeof p.group === 'string' && p.group !== '' ? p.group : group).close();
        groups.set(group, sub);
    }
    return sub;
}

// One parameter's controllers: one for most kinds, three (x, y, z) for
// positions and directions, which lil-gui has no widget for.
function addParameter(folder, p) {
    const held = {value: toPanel(p, p.value)};
    const binding = {name: p.name, p, held, controllers: []};
    const change = () => {
        const reason = send(p.name, fromPanel(p, held.value));
        if (reason !== '') {
            // Refused (a zero direction): show the demo's value again.
            refreshBinding(binding, JSON.parse(callDemoText('glintara_param_get', p.name)));
        }
    };
    if (p.kind === 'colour') {
        binding.controllers.push(folder.addColor(held, 'value').name(p.label).onChange(change));
    } else if (p.kind === 'toggle') {
        binding.controllers.push(folder.add(held, 'value').name(p.label).onChange(change));
    } else if (p.kind === 'position' || p.kind === 'direction') {
        held.value = {x: p.value[0], y: p.value[1], z: p.value[2]};
        const sendTriple = () => {
            const reason = send(p.name, axes.map((axis) => held.value[axis]));
            if (reason !== '') {
                refreshBinding(binding, JSON.parse(callDemoText('glintara_param_get', p.name)));
            }
        };
        for (const axis of axes) {
            binding.controllers.push(folder.add(held.value, axis, p.min, p.max, p.step)
                .name(p.label + ' ' + axis).onChange(sendTriple));
        }
    } else if (p.logarithmic === true) {
        binding.controllers.push(addLogarithmic(folder, p, held, change));
    } else {
        binding.controllers.push(
            folder.add(held, 'value', sliderMin(p), sliderMax(p), p.step).name(p.label)
                .onChange(change));
    }
    const decimals = stepDecimals(p.step);
    for (const controller of binding.controllers) {
        if (decimals !== undefined && typeof controller.decimals === 'function' &&
            typeof controller.getValue() === 'number') {
            controller.decimals(decimals);
        }
        controller.domElement.dataset.parameter = p.name;
    }
    return binding;
}

// A slider's ends: the list's display ends where it gives them (the
// animation step's range is every positive double, no slider's), else the
// range.
function sliderMin(p) {
    return typeof p.displayMin === 'number' && typeof p.displayMax === 'number' &&
        p.displayMax > p.displayMin ? p.displayMin : p.min;
}

function sliderMax(p) {
    return typeof p.displayMin === 'number' && typeof p.displayMax === 'number' &&
        p.displayMax > p.displayMin ? p.displayMax : p.max;
}

// A number field with a slider of its own whose position is the value's
// logarithm, from max(min, 1) to max: lil-gui's slider is linear only.
const logSliderSteps = 1000;

function addLogarithmic(folder, p, held, change) {
    const low = Math.max(sliderMin(p), Number.MIN_VALUE);
    const high = Math.max(sliderMax(p), low * 2);
    const controller = folder.add(held, 'value').name(p.label);
    if (typeof p.step === 'number') {
        controller.step(p.step);
    }
    const slider = document.createElement('input');
    slider.type = 'range';
    slider.className = 'glintara-log-slider';
    slider.min = '0';
    slider.max = String(logSliderSteps);
    slider.setAttribute('aria-label', p.label + ' (logarithmic)');
    const place = (value) => {
        const t = Math.log(Math.min(Math.max(value, low), high) / low) / Math.log(high / low);
        slider.value = String(Math.round(t * logSliderSteps));
    };
    slider.addEventListener('input', () => {
        let value = low * (high / low) ** (Number(slider.value) / logSliderSteps);
        if (typeof p.step === 'number' && p.step > 0) {
            value = Math.round(value / p.step) * p.step;
        }
        controller.setValue(value);
    });
    controller.onChange(() => {
        place(held.value);
        change();
    });
    const shown = controller.updateDisplay.bind(controller);
    controller.updateDisplay = () => {
        place(held.value);
        return shown();
    };
    controller.$widget.prepend(slider);
    controller.domElement.classList.add('glintara-logarithmic');
    place(held.value);
    return controller;
}

function sameValue(a, b) {
    return JSON.stringify(a) === JSON.stringify(b);
}

// Shows `value` (the demo's) unless the reader is typing into one of the
// parameter's fields.
function refreshBinding(binding, value) {
    if (binding.controllers.some((c) => c.domElement.contains(document.activeElement))) {
        return;
    }
    const {p, held} = binding;
    if (p.kind === 'position' || p.kind === 'direction') {
        const now = axes.map((axis) => held.value[axis]);
        if (!sameValue(now, value)) {
            axes.forEach((axis, i) => { held.value[axis] = value[i]; });
            binding.controllers.forEach((c) => c.updateDisplay());
        }
        return;
    }
    if (!sameValue(fromPanel(p, held.value), value)) {
        held.value = toPanel(p, value);
        binding.controllers.forEach((c) => c.updateDisplay());
    }
}

function refreshAll() {
    const byName = new Map(readList().map((p) => [p.name, p.value]));
    for (const binding of bindings) {
        if (byName.has(binding.name)) {
            refreshBinding(binding, byName.get(binding.name));
        }
    }
}

function followTheDemo() {
    const step = () => {
        if (gui !== null && !gui._closed) {
            refreshAll();
        }
        requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
}

function buildPanel(container) {
    gui = new GUI({container, title: 'Parameters'});
    const folders = new Map();
    for (const name of folderOrder) {
        const folder = gui.addFolder(name);
        if (name !== 'Shading') {
            folder.close();
        }
        folders.set(name, folder);
    }
    const groups = new Map();
    bindings = readList().map((p) => addParameter(folderFor(p, folders, groups), p));
    gui.add({reset: () => { callDemo('glintara_params_reset'); refreshAll(); }}, 'reset')
        .name('Reset all');
    gui.close();
    // Open while its tab is shown; closed, it reads nothing back.
    gui.onOpenClose((changed) => {
        if (changed === gui && !gui._closed) {
            refreshAll();
        }
    });
    onTabShown((name) => {
        if (name === 'parameters') {
            gui.open();
        } else {
            gui.close();
        }
    });
    if (!container.hidden) {
        gui.open();
    }
    followTheDemo();
}

// Call before the demo starts (the key guard must see GLFW's listeners
// being added); the panel itself is built once the demo runs.
export function attachParameterPanel(container) {
    installKeyGuard(window, (target) => target instanceof Node && container.contains(target));
    whenRunning.then(() => buildPanel(container));
}
