// The page around the demo, its main module: gives the demo its canvas and
// its console panel, starts the shader editor before the demo (the editor
// chooses the text the demo starts from), keeps the keys the demo uses from
// acting on the page, and hands every change of the canvas box's size to the
// demo's resize handler.
//
// The page's parts are modules imported from here, never window globals.
// What a part of the page (or a browser test, through
// `await import('./glintara-page.mjs')`) uses to reach the demo, all
// exported by this module:
//   whenRunning                 a promise kept once the demo's main has
//                               started its frame loop; the demo's
//                               functions may be called only from then on
//   isRunning()                 true from then on
//   isStopped()                 true once Escape has stopped the frames
//   onDemoStopped(listener)     listener() then
//   callDemo(name, ...args)     calls the exported C function `name` with
//                               numbers and strings, returns its number
//   callDemoText(name, ...args) the same for a function returning a text
//   callDemoWithBytes(name, bytes)  name(const char*, int) on a Uint8Array
//   readBuild(), latestBuild(), onBuild(listener), runBuild(build)
//                               the records of the demo's latest build
//                               (see page/build-records.mjs)
//
//   typingPauseMs               the editor's pause before a rebuild
//
// In the page, #panel-box (the right column's Parameters tab, in the
// editor's place) holds the panel of the demo's parameters
// (page/parameter-panel.mjs); under the picture, #presets is the row of
// preset buttons, beside the picture's tools (save, full screen, frame
// time) and their note, #picture-note.
// Under the editor, #lessons-box is the Lessons box (page/lessons.mjs).
// Beside the presets, #views-bar holds the Split, Probe and Difference
// buttons and #probe-box the probe's table (page/views.mjs); what the views
// say over the picture stands in #views-overlay.
//   appendConsole(text, kind)   a line in the console panel (kind
//                               'stdout', 'stderr' or 'page')
import createGlintara from './glintara.js';

import {editorStartBytes, servedFileText, startEditor} from './editor/editor.mjs';
import {onBuild, onBuildStart} from './page/build-records.mjs';
import {canvasPixelSize, followCanvasBox} from './page/canvas-size.mjs';
import {appendConsole, attachConsolePanel, collectBuildLines, markBuildLines, recordLines}
    from './page/console-panel.mjs';
import {attachControlsHint} from './page/controls-hint.mjs';
import {keepDemoKeysFromPage} from './page/demo-keys.mjs';
import {attachOrbit} from './page/orbit.mjs';
import {callDemo, startDemo, whenRunning} from './page/demo.mjs';
import {attachFrameTime} from './page/frame-time.mjs';
import {attachFullScreen} from './page/full-screen.mjs';
import {rememberKeysFold} from './page/keys-fold.mjs';
import {attachLessons} from './page/lessons.mjs';
import {attachOverlay} from './page/overlay.mjs';
import {attachParameterPanel} from './page/parameter-panel.mjs';
import {attachPresets} from './page/presets.mjs';
import {attachSavePicture} from './page/save-picture.mjs';
import {attachShare} from './page/share.mjs';
import {attachViews} from './page/views.mjs';
import {attachWorkTabs} from './page/work-tabs.mjs';

export {latestBuild, onBuild, readBuild, runBuild} from './page/build-records.mjs';
export {appendConsole} from './page/console-panel.mjs';
export {typingPauseMs} from './editor/editor.mjs';
export {callDemo, callDemoText, callDemoWithBytes, isRunning, isStopped, onDemoStopped,
        whenRunning} from './page/demo.mjs';

const canvas = document.getElementById('canvas');
const canvasBox = document.getElementById('canvas-box');
const pictureNote = document.getElementById('picture-note');
const sayAboutPicture = (text) => { pictureNote.textContent = text; };

attachConsolePanel(document.getElementById('console'));
onBuildStart(collectBuildLines);
onBuild(markBuildLines);
attachOverlay(document.getElementById('canvas-overlay'));
rememberKeysFold(document.getElementById('keys-box'));
keepDemoKeysFromPage();
const viewsClaim = attachViews({canvas, bar: document.getElementById('views-bar'),
                                overlay: document.getElementById('views-overlay'),
                                probeBox: document.getElementById('probe-box'),
                                servedText: servedFileText});
attachOrbit(canvas, {leaves: viewsClaim});
attachControlsHint(document.getElementById('canvas-hint'), canvas);
attachWorkTabs(document.getElementById('work-tabs'), document.getElementById('work-pane'));
attachParameterPanel(document.getElementById('panel-box'));
attachPresets();
startEditor();
attachLessons(document.getElementById('lessons-box'));
// The Share button beside Download; its word on links among the editor's
// notes, after the build's status, in their fixed place over the editor.
attachShare(document.getElementById('editor-download'), document.getElementById('editor-status'));
attachSavePicture(document.getElementById('save-picture'), canvas, sayAboutPicture);
attachFullScreen(document.getElementById('full-screen'), canvasBox, sayAboutPicture);
attachFrameTime(document.getElementById('frame-time-on'), document.getElementById('frame-time'));
startDemo({
    createGlintara,
    canvas,
    shaderFileName: 'Vantrel.glsl',
    print: (text) => appendConsole(text, 'stdout'),
    printErr: (text) => appendConsole(text, 'stderr'),
    recordLines,
    notice: (text) => appendConsole(text, 'page'),
    canvasPixelSize,
    chooseStartBytes: editorStartBytes,
});

whenRunning.then(() => {
    followCanvasBox(canvas, canvasBox,
                    ({width, height}) => callDemo('glintara_resize_canvas', width, height));
});

// Keys go to the demo from the start, without a click first.
window.addEventListener('load', () => canvas.focus());
