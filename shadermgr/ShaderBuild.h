// Compile check and program link: the two GL utilities under GlShaderMgr.
// Their messages go to standard output, each starting "ERROR", printed as
// records; the forms that take a Diagnostics keep those records there.
#pragma once

#include <string>

#include "shadermgr/BuildDiagnostics.h"

// The lines these utilities print above a driver's info log.
extern const char* const kCompileFailedHeadline;  // "ERROR::Shader compilation failed!"
extern const char* const kLinkFailedHeadline;     // "ERROR: Shader program link failed!"
extern const char* const kNotAShaderMessage;      // "ERROR: Not a shader! Possibly ..."

// Returns `shader` when it names a shader object that compiled, else 0
// after printing the reason (and the info log of a failed compile).
unsigned int CheckCompiledShader(unsigned int shader);

enum class ShaderCheck { compiled, notAShader, failed };
// CheckCompiledShader's test, printing nothing: its caller reports what it
// found. A failed compile's info log is handed back in `log`.
ShaderCheck CheckShaderCompile(unsigned int shader, std::string& log);

// Links one program from `numShaders` compiled shaders of distinct types.
// Returns the program, or 0 after printing the reason; nothing is created
// when a shader fails the checks.
unsigned int LinkShaderProgram(int numShaders, const unsigned int* shaders);

// What one link made: the program object (also one that failed to link,
// so its caller can delete it; 0 when none was made) and whether it linked.
struct LinkedProgram {
    unsigned int program = 0;
    bool linked = false;
};
// LinkShaderProgram, keeping its messages and the driver's log as records
// in `diagnostics`; the log's blocks are left for the caller to name.
LinkedProgram LinkShaderProgram(int numShaders, const unsigned int* shaders,
                                GlShaderMgr::Diagnostics& diagnostics);
