// GL error reporting for the whole application, and the GLFW error handler.
#pragma once

// The text for a GL error code ("Unknown OpenGL error" for unlisted codes).
const char* GlErrorName(unsigned int errorCode);

// Prints "OpenGL ERROR: <name>.\n" on standard output for every error
// pending in the current context; true if it printed any.
bool ReportGlErrors();

// GLFW error callback: the description goes to standard error unchanged.
void OnGlfwError(int errorCode, const char* description);
