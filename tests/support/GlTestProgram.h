// Small GL programs that tests write for themselves (a flat colour, plain
// positions), compiled and linked straight through GL so that they do not
// depend on the shader manager under test.
#pragma once

#include <GL/glew.h>

#include <string>

// The linked program of the two stages' sources; a compile or link failure
// fails the calling test (with the driver's log) and still returns the
// program's name.
GLuint LinkTestProgram(const std::string& vertexSource, const std::string& fragmentSource);
