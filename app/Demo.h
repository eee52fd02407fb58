// The demo's whole life: window, start-up messages, scene, frame loop.
#pragma once

// Depth test, outlines (fill mode off) and back-face culling: the state
// every frame starts from until a key changes it.
void SetFixedGlState();

struct CommandLine;

// Returns 0 after a normal end, -1 when the window or GLEW cannot be set up.
// The options are app/options/CommandLine.h's.
int RunGlintara(const CommandLine& options);
