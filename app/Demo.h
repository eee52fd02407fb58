// The demo's whole life: window, start-up messages, scene, frame loop.
#pragma once

// Returns 0 after a normal end, -1 when the window or GLEW cannot be set up.
int RunGlintara();
