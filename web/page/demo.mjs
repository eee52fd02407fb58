// The running demo as the page's modules reach it: the one place that
// starts glintara.js's module and calls into it. Every other module of the
// page (the editor, the console panel, the parts added beside them) calls
// the demo through the functions exported here, and only once whenRunning
// has been kept: the demo's exports throw before its runtime is ready.

let demo = null;
let running = false;
let stopped = false;
let markRunning;
const stoppedListeners = [];

// Kept once the demo's main has started its frame loop.
export const whenRunning = new Promise((resolve) => { markRunning = resolve; });

export function isRunning() {
    return running;
}

// True once Escape has stopped the frame loop.
export function isStopped() {
    return stopped;
}

export function onDemoStopped(listener) {
    stoppedListeners.push(listener);
}

function argumentTypes(args) {
    return args.map((arg) => (typeof arg === 'string' ? 'string' : 'number'));
}

// Calls the exported C function `name` with numbers and strings (a string
// goes in as NUL-terminated UTF-8) and returns its number result.
export function callDemo(name, ...args) {
    return demo.ccall(name, 'number', argumentTypes(args), args);
}

// As callDemo, for a function that returns a NUL-terminated UTF-8 text.
export function callDemoText(name, ...args) {
    return demo.ccall(name, 'string', argumentTypes(args), args);
}

// Writes `bytes` (a Uint8Array) to `path` in the demo's file system,
// making its folder first.
export function writeDemoFile(path, bytes) {
    const folder = path.slice(0, path.lastIndexOf('/'));
    if (folder !== '' && !demo.FS.analyzePath(folder).exists) {
        demo.FS.mkdirTree(folder);
    }
    demo.FS.writeFile(path, bytes);
}

// Calls `name(const char* bytes, int length)` with `bytes` (a Uint8Array)
// as they stand, NUL bytes included, and a NUL after them.
export function callDemoWithBytes(name, bytes) {
    const at = demo._malloc(bytes.length + 1);
    try {
        demo.HEAPU8.set(bytes, at);
        demo.HEAPU8[at + bytes.length] = 0;
        return demo['_' + name](at, bytes.length);
    } finally {
        demo._free(at);
    }
}

// Starts the demo with `createGlintara` (glintara.js's module factory) on
// `canvas`. Before its main runs, the shader file is
// fetched from the page's own address (so that a teacher can put an edited
// copy beside the page) and `chooseStartBytes(servedBytes)` (servedBytes
// null when the fetch failed) says which bytes the demo starts from (null:
// none, and the demo's loader reports the file it could not open).
// `notice(text)` shows the page's own word on a failure of the demo.
export function startDemo({createGlintara, canvas, shaderFileName, print, printErr, recordLines,
                           notice, canvasPixelSize, chooseStartBytes}) {
    const fetchShaderFile = (starting) => {
        demo = starting;
        starting.addRunDependency('fetch ' + shaderFileName);
        fetch(shaderFileName, {cache: 'no-store'})
            .then((response) => (response.ok ? response.arrayBuffer() : null))
            .catch(() => null)
            .then((served) => {
                const start = chooseStartBytes(served === null ? null : new Uint8Array(served));
                if (start !== null) {
                    starting.FS.writeFile('/' + shaderFileName, start);
                }
                starting.removeRunDependency('fetch ' + shaderFileName);
            });
    };
    return createGlintara({
        canvas,
        print,
        printErr,
        // The demo's word around the lines it prints from build records.
        recordLines,
        canvasPixelSize: () => canvasPixelSize(canvas),
        preRun: [fetchShaderFile],
        // Called by the demo's web main loop once its first frame is due,
        // and when Escape stops the loop.
        onDemoRunning() {
            running = true;
            markRunning();
        },
        onDemoStopped() {
            stopped = true;
            for (const listener of stoppedListeners) {
                listener();
            }
        },
        onAbort: (what) => notice('The demo failed: ' + what),
    });
}
