// What the views' own GL programs and targets need from the platform:
// the GLSL version line of their shaders (desktop GLSL 3.30; WebGL 2's
// GLSL ES 3.00 with its default float precision) and whether a float
// colour target can be drawn into (always in desktop GL 3.3; in WebGL 2
// only with EXT_color_buffer_float).
#pragma once

// The first lines of every shader the views compile, ending in a line end.
const char* ViewShaderPrologue();

// Whether an RGBA32F colour attachment makes a complete framebuffer.
bool FloatColorTargetsAvailable();
