// The reference pair of lighting programs: built from the text the shader
// file had at start-up, so a learner's edits can be compared with the
// shaders that shipped. The pair is built quietly (app/programs/
// QuietPrograms.h: no console line, no GL error, the demo's programs
// untouched) when a view first needs it, and kept for the process's life.
#pragma once

#include <string>

#include "app/programs/QuietPrograms.h"

enum class ReferenceState { kNotNeeded, kBuilt, kFailed };

// Reads the shader file's text from the working directory as start-up
// finds it; call before the scene's set-up builds the demo's programs. A
// file that cannot be read leaves an empty text, which fails to build.
void RememberStartupShaderText();
// The start-up text given directly (a page whose file came another way,
// tests); forgets a pair built from an earlier text.
void SetStartupShaderText(const std::string& text);

// The pair, built at the first call; nullptr when the start-up text did
// not build (ReferenceFailure says why). Needs the scene set up.
const LessonProgramPair* EnsureReferencePrograms();
ReferenceState ReferenceProgramsState();
// "built", "failed" or "not needed".
const char* ReferenceStateName(ReferenceState state);
const std::string& ReferenceFailure();
