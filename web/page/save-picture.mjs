// "Save picture": the canvas's drawing buffer as a PNG file, named after
// what the picture shows (glintara-phong-filled.png). WebGL keeps the
// buffer only until the frame is shown, so it is read inside a display
// refresh callback that runs right after one of the demo's frames.
import {callDemo, callDemoText, isStopped, whenRunning} from './demo.mjs';

// The file name for what the picture shows, read from the demo's table.
export function pictureFileName() {
    const on = (name) => JSON.parse(callDemoText('glintara_param_get', name)) === true;
    const program = on('shading.gouraud') ? 'gouraud' : 'phong';
    const polygons = on('shading.fill') ? 'filled' : 'outlines';
    return `glintara-${program}-${polygons}.png`;
}

// run() in the first display refresh callback in which the demo has drawn
// a frame since now. The demo's own callback for a refresh was asked for in
// the refresh before, so it runs before this one's.
function afterNextFrame(run) {
    const before = callDemo('glintara_frames_drawn');
    const look = () => {
        if (isStopped()) {
            run(false);
        } else if (callDemo('glintara_frames_drawn') > before) {
            run(true);
        } else {
            requestAnimationFrame(look);
        }
    };
    requestAnimationFrame(look);
}

function offer(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

export function attachSavePicture(button, canvas, say) {
    button.disabled = true;
    whenRunning.then(() => { button.disabled = false; });
    button.addEventListener('click', () => {
        const name = pictureFileName();
        afterNextFrame((drawn) => {
            if (!drawn) {
                say('The demo has stopped: there is no picture to save.');
                return;
            }
            canvas.toBlob((blob) => {
                if (blob === null) {
                    say('The browser could not make a PNG of the picture.');
                } else {
                    offer(blob, name);
                    say(`Saved the picture as ${name}.`);
                }
            }, 'image/png');
        });
    });
}
