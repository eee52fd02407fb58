// What a reload of the shader source file needs of GlShaderMgr: loading
// from text already in memory with the rules and messages of
// LoadShaderSource. (A reload starts from ClearRegistry; the GL objects
// belong to whoever built programs from them, not to the registry.)
#pragma once

#include <string>

#include "shadermgr/BuildDiagnostics.h"

namespace GlShaderMgr {

// LoadShaderSource's rules and messages over `fileText`, the whole text of
// a file; `fileName` only names it in the location lines.
bool LoadShaderSourceText(const std::string& fileText, const char* fileName);
bool LoadShaderSourceText(const std::string& fileText, const char* fileName,
                          Diagnostics& diagnostics);

}  // namespace GlShaderMgr
