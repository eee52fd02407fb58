// A share link's contents under node alone: a link made by the page whose
// links carried the keys and the view under names of their own reads as
// the table entries that page held, with its params and without them; the
// fields such a link may hold but no entry takes are named, not dropped in
// silence; and a new link carries exactly the table's changed values.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {test} from 'node:test';

import {changedSettings, checkedState, decodeFragment, encodeState, fragmentPrefix,
        settingsOfState, ShareRefused} from '../page/share-link.mjs';

const legacy = JSON.parse(fs.readFileSync(new URL('./fixtures/legacy-share-link.json', import.meta.url)));
const legacyState = await decodeFragment(legacy.fragment.slice(fragmentPrefix.length));

// Angles go from radians to degrees on the way: equal up to rounding.
function assertSameValue(actual, want, name) {
    if (typeof want === 'number') {
        assert.equal(typeof actual, 'number', name);
        assert.ok(Math.abs(actual - want) <= 1e-12 * Math.max(1, Math.abs(want)),
                  `${name}: ${actual}, not ${want}`);
    } else if (Array.isArray(want)) {
        assert.equal(actual.length, want.length, name);
        want.forEach((w, i) => assertSameValue(actual[i], w, `${name}[${i}]`));
    } else {
        assert.equal(actual, want, name);
    }
}

function assertSettingsOfTable(settings, table) {
    for (const [name, value] of settings) {
        assert.ok(name in table, `${name} is a table entry`);
        assertSameValue(value, table[name], name);
    }
}

// The entries an older link's keys and view stand for, and the ones only
// its params carry (set through the panel, or the phase the test pinned).
const keyAndViewEntries = [
    'shading.gouraud', 'shading.fill', 'shading.culling', 'view.animation', 'shading.halfway',
    'shading.fresnel', 'shading.emissive', 'shading.ambient', 'shading.diffuse',
    'shading.specular', 'shading.localViewer', 'lights[0].enabled', 'lights[1].enabled',
    'lights[2].enabled', 'lights[3].enabled', 'shading.meshResolution', 'view.animationSpeed',
    'view.azimuth', 'view.elevation', 'view.zoom',
];

test('an older link reads as the table values of the page that made it', () => {
    const {settings, unread} = settingsOfState(legacyState);
    assert.deepEqual(unread, []);
    assertSettingsOfTable(settings, legacy.values);
    for (const name of [...keyAndViewEntries, 'materials.floor.exponent', 'lights[0].diffuse',
                        'shading.globalAmbient', 'view.animationPhase']) {
        assert.ok(settings.has(name), name);
    }
    // The phase is set after the animation is stopped, or it would run on.
    const order = [...settings.keys()];
    assert.ok(order.indexOf('view.animation') < order.indexOf('view.animationPhase'));
});

test('an older link\'s keys and view alone give the same values', async () => {
    const {keys, view} = legacyState;
    const state = await decodeFragment(await encodeState({v: 1, keys, view}));
    const {settings, unread} = settingsOfState(state);
    assert.deepEqual(unread, []);
    assert.deepEqual([...settings.keys()].sort(), [...keyAndViewEntries].sort());
    assertSettingsOfTable(settings, legacy.values);
    // Not one of them at its start: each field really was read.
    assert.equal(settings.get('view.azimuth') < 0, true);
    assert.equal(settings.get('shading.meshResolution'), 7);
});

test('fields no table entry takes are named, and the rest is read', () => {
    const cases = [
        {state: {v: 1, keys: {specular: false, blinking: true}}, unread: /key state has no field blinking/,
         read: {'shading.specular': false}},
        {state: {v: 1, keys: {lights: 'all on', fill: true}}, unread: /lights are not a list/,
         read: {'shading.fill': true}},
        {state: {v: 1, view: {azimuth: Math.PI / 2, roll: 1}}, unread: /view has no field roll/,
         read: {'view.azimuth': 90}},
    ];
    for (const {state, unread, read} of cases) {
        const result = settingsOfState(checkedState(JSON.stringify(state)));
        assert.equal(result.unread.length, 1, JSON.stringify(state));
        assert.match(result.unread[0], unread);
        assert.deepEqual(Object.fromEntries(result.settings), read);
    }
});

test('a value the page cannot judge goes to the table as it came', () => {
    // The table's set refuses these and names them; the page knows no range.
    const {settings} = settingsOfState(checkedState(JSON.stringify(
        {v: 1, keys: {meshResolution: 1e9, orbitStep: -1}, view: {zoom: 'near'},
         params: {'no.such.entry': 1}})));
    assert.deepEqual(Object.fromEntries(settings), {'shading.meshResolution': 1e9,
                                                   'view.animationSpeed': -1, 'view.zoom': 'near',
                                                   'no.such.entry': 1});
});

test('a link\'s params win over its keys, and are set after them', () => {
    const {settings} = settingsOfState(checkedState(JSON.stringify(
        {v: 1, keys: {fill: true, culling: false}, params: {'shading.fill': false}})));
    assert.deepEqual([...settings], [['shading.culling', false], ['shading.fill', false]]);
});

test('a link\'s fields of the wrong shape refuse it as a whole', () => {
    for (const [state, why] of [[{v: 1, keys: [true]}, /key state/], [{v: 1, view: 3}, /view/],
                                [{v: 1, params: 'all'}, /settings/], [{v: 1, text: 7}, /text/],
                                [{v: 1, extra: 1}, /unknown field/]]) {
        assert.throws(() => checkedState(JSON.stringify(state)),
                      (error) => error instanceof ShareRefused && why.test(error.message));
    }
});

test('a new link carries the table values that differ from their start', () => {
    const list = [
        {name: 'shading.specular', start: true, value: true},
        {name: 'shading.fill', start: false, value: true},
        {name: 'lights[0].diffuse', start: [0.4, 0.4, 0.4], value: [0.4, 0.5, 0.4]},
        {name: 'lights[1].diffuse', start: [0.2, 0.2, 0], value: [0.2, 0.2, 0]},
        {name: 'view.zoom', start: 1, value: 1.21},
    ];
    assert.deepEqual(changedSettings(list),
                     {'shading.fill': true, 'lights[0].diffuse': [0.4, 0.5, 0.4], 'view.zoom': 1.21});
});
