// The presets as buttons beside the picture: one per preset the demo
// defines (glintara_presets_list), each applied through the demo's table
// (glintara_preset_apply). A value the table refused is named under the
// buttons. Fills <div id="presets">, made next to the canvas when the page
// has none.
import {callDemoText, whenRunning} from './demo.mjs';

function presetsBox() {
    let box = document.getElementById('presets');
    if (box === null) {
        box = document.createElement('div');
        box.id = 'presets';
        document.getElementById('canvas-box').after(box);
    }
    return box;
}

export function attachPresets() {
    whenRunning.then(() => {
        const box = presetsBox();
        box.setAttribute('role', 'group');
        box.setAttribute('aria-label', 'Presets');
        const note = document.createElement('p');
        note.className = 'presets-refused';
        for (const name of JSON.parse(callDemoText('glintara_presets_list'))) {
            const button = document.createElement('button');
            button.type = 'button';
            button.textContent = name;
            button.dataset.preset = name;
            button.addEventListener('click', () => {
                const {refused} = JSON.parse(callDemoText('glintara_preset_apply', name));
                note.textContent = refused.length > 0 ? `Not set: ${refused.join('; ')}` : '';
            });
            box.append(button);
        }
        box.append(note);
    });
}
