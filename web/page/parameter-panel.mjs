// The parameter panel under the canvas: lil-gui, closed until the reader
// opens it, with the folders Shading, Lights, Materials, View and Views. It is
// built from the demo's own list of parameters (glintara_params_list), so
// a parameter added to the demo's table appears here with no change to
// this file; every change goes through the demo's checked set
// (glintara_param_set) and "Reset all" through glintara_params_reset.
// While the panel is open it reads the values back every display refresh,
// so a key pressed in the picture shows in it at once.
//
// Keys typed into the panel's fields are the panel's alone: the window's
// key listeners the demo adds (emscripten's GLFW) are not handed events
// aimed at the panel, as the editor does for its own box.
import GUI from 'lil-gui';

import {installKeyGuard} from '../editor/key-guard.mjs';
import {callDemo, callDemoText, whenRunning} from './demo.mjs';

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

// The value of a parameter as lil-gui holds it, and back.
function toPanel(p, value) {
    if (p.kind === 'colour') {
        return {r: value[0], g: value[1], b: value[2]};
    }
    return value;
}

function fromPanel(p, held) {
    if (p.kind === 'colour') {
        return [held.r, held.g, held.b];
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
        sub = folder.addFolder(group).close();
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
    } else {
        binding.controllers.push(
            folder.add(held, 'value', p.min, p.max, p.step).name(p.label).onChange(change));
    }
    for (const controller of binding.controllers) {
        controller.domElement.dataset.parameter = p.name;
    }
    return binding;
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
    followTheDemo();
}

// Call before the demo starts (the key guard must see GLFW's listeners
// being added); the panel itself is built once the demo runs.
export function attachParameterPanel(container) {
    installKeyGuard(window, (target) => target instanceof Node && container.contains(target));
    whenRunning.then(() => buildPanel(container));
}
