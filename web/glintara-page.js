// The page around the demo: it gives the demo its canvas and its console
// panel, fetches the shader file from the page's own address before the
// demo starts, keeps the keys the demo uses from acting on the page, and
// hands every change of the canvas box's size to the demo's resize handler
// at the screen's pixel density.
//
// What other scripts of the page may use, on window.glintaraPage:
//   appendConsole(text, kind)   a line in the panel (kind 'stdout',
//                               'stderr' or 'page')
//   callDemo(name, text)        calls the exported C function `name` with
//                               one string argument, returns its int result
//   whenRunning                 a promise kept once the demo's main has
//                               started its frame loop
//   running                     true from then on (the demo's exported
//                               functions may be called only then)
'use strict';

var Module = (function () {
    const shaderFileName = 'Vantrel.glsl';
    const canvas = document.getElementById('canvas');
    const canvasBox = document.getElementById('canvas-box');
    const panel = document.getElementById('console');

    // The keys of the key table; their default actions (scrolling with the
    // arrows, above all) must not reach the page while the demo has them.
    const demoKeyCodes = new Set([
        27, 37, 38, 39, 40,            // Escape, arrows
        49, 50, 51, 52,                // 1 to 4
        65, 67, 68, 69, 70, 72, 77, 80, 82, 83, 86, 87, 88,  // A C D E F H M P R S V W X
    ]);

    let markRunning;
    const whenRunning = new Promise((resolve) => { markRunning = resolve; });

    // A demo without programs reports GL errors every frame: past
    // maxLines the panel keeps its first headLines (start-up and the shader
    // file's messages) and the newest lines, and says how many it left out.
    const maxLines = 5000;
    const headLines = 300;
    let omitted = 0;
    let omittedNote = null;

    function appendConsole(text, kind) {
        const line = document.createElement('span');
        line.className = kind || 'stdout';
        line.textContent = text + '\n';
        panel.appendChild(line);
        if (panel.childElementCount > maxLines) {
            if (omittedNote === null) {
                omittedNote = document.createElement('span');
                omittedNote.className = 'page';
                panel.insertBefore(omittedNote, panel.children[headLines]);
            }
            omittedNote.nextElementSibling.remove();
            omitted++;
            omittedNote.textContent = `[${omitted} more lines not shown]\n`;
        }
        scrollPanelSoon();
    }

    // Once a display refresh, not once a line: each scroll lays the panel
    // out anew, which a flood of lines would pay for every line.
    let scrollPending = false;
    function scrollPanelSoon() {
        if (scrollPending) return;
        scrollPending = true;
        requestAnimationFrame(() => {
            scrollPending = false;
            panel.scrollTop = panel.scrollHeight;
        });
    }

    function isTextEntry(target) {
        return target instanceof HTMLElement &&
            (target.isContentEditable || target.tagName === 'INPUT' ||
             target.tagName === 'TEXTAREA' || target.tagName === 'SELECT');
    }

    // Listens after emscripten's own window listener (which runs in the
    // capture phase) so the demo still sees every key.
    window.addEventListener('keydown', (event) => {
        if (demoKeyCodes.has(event.keyCode) && !isTextEntry(event.target) &&
            !event.ctrlKey && !event.altKey && !event.metaKey) {
            event.preventDefault();
        }
    });

    // The framebuffer follows the box at the screen's density; the demo's
    // handler then makes the viewport and projection for it.
    function sendCanvasSize() {
        const rect = canvas.getBoundingClientRect();
        const ratio = window.devicePixelRatio || 1;
        Module._glintara_resize_canvas(Math.round(rect.width * ratio),
                                       Math.round(rect.height * ratio));
    }

    function watchCanvasBox() {
        new ResizeObserver(sendCanvasSize).observe(canvasBox);
        // A change of density alone (moving the window to another screen,
        // zooming) does not resize the box.
        const watchDensity = () => {
            matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
                .addEventListener('change', () => { sendCanvasSize(); watchDensity(); }, {once: true});
        };
        watchDensity();
    }

    // The file is fetched, not built in, so that a teacher can put an edited
    // copy beside the page. When it is missing nothing is written and the
    // demo's loader reports the file it could not open.
    function fetchShaderFile() {
        Module.addRunDependency('fetch ' + shaderFileName);
        fetch(shaderFileName, {cache: 'no-store'})
            .then((response) => (response.ok ? response.arrayBuffer() : null))
            .catch(() => null)
            .then((bytes) => {
                // The shader editor may start the demo from a text it kept.
                const start = window.glintaraEditor
                    ? window.glintaraEditor.startFrom(bytes) : bytes;
                if (start !== null) {
                    Module.FS.writeFile('/' + shaderFileName, new Uint8Array(start));
                }
                Module.removeRunDependency('fetch ' + shaderFileName);
            });
    }

    function callDemo(name, text) {
        return Module.ccall(name, 'number', ['string'], [text]);
    }

    window.glintaraPage = {appendConsole, callDemo, whenRunning, running: false};

    return {
        canvas,
        print: (text) => appendConsole(text, 'stdout'),
        printErr: (text) => appendConsole(text, 'stderr'),
        preRun: [fetchShaderFile],
        // Called by the demo's web main loop once its first frame is due.
        onDemoRunning: () => {
            window.glintaraPage.running = true;
            watchCanvasBox();
            markRunning();
        },
        onAbort: (what) => appendConsole('The demo failed: ' + what, 'page'),
    };
})();

// Keys go to the demo from the start, without a click first.
window.addEventListener('load', () => Module.canvas.focus());
