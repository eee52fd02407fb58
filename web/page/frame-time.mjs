// The frame-time readout: off until its check box is ticked, then the mean
// time between the demo's frames over the last second, in milliseconds.
// Frames are counted by the demo (glintara_frames_drawn), looked at once per
// display refresh, so a refresh in which the demo drew nothing adds no frame.
import {callDemo, isStopped, whenRunning} from './demo.mjs';

const windowMs = 1000;
// The readout changes at most this often, so that it can be read.
const showEveryMs = 250;

// The mean gap between the frame times in `times` (ms, oldest first), or
// null for fewer than two frames.
export function meanFrameTime(times) {
    if (times.length < 2) {
        return null;
    }
    return (times[times.length - 1] - times[0]) / (times.length - 1);
}

export function attachFrameTime(checkBox, readout) {
    let times = [];
    let lastCount = -1;
    let lastShown = 0;
    let running = false;
    const look = (now) => {
        if (!checkBox.checked || isStopped()) {
            running = false;
            return;
        }
        const count = callDemo('glintara_frames_drawn');
        if (count !== lastCount) {
            lastCount = count;
            times.push(now);
            times = times.filter((t) => t >= now - windowMs);
        }
        if (now - lastShown >= showEveryMs) {
            const mean = meanFrameTime(times);
            readout.value = mean === null ? '' : `${mean.toFixed(1)} ms`;
            lastShown = now;
        }
        requestAnimationFrame(look);
    };
    const start = () => {
        if (!checkBox.checked) {
            readout.value = '';
            return;
        }
        if (!running) {
            running = true;
            times = [];
            lastCount = -1;
            lastShown = 0;
            requestAnimationFrame(look);
        }
    };
    checkBox.checked = false;
    readout.value = '';
    whenRunning.then(() => {
        checkBox.addEventListener('change', start);
        start();
    });
}
