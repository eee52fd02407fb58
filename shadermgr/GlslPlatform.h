// The shader text as the platform's GLSL compiler takes it. Desktop OpenGL
// compiles the blocks as written (GLSL 3.30). The web build's WebGL 2
// compiles GLSL ES 3.00: there a typed block's "#version 330 core" line
// becomes "#version 300 es", one line of default precisions and "#line 2",
// so the compiler's line numbers stay those of the block.
#pragma once

#include <string>

// The text to hand to glShaderSource for one block of a shader; a
// rewritten copy, where one is needed, is made in `storage`.
const std::string& BlockTextForPlatform(const std::string& blockText, bool typedBlock,
                                        std::string& storage);
