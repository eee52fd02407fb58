// Compile check and program link: the two GL utilities under GlShaderMgr.
// Their messages go to standard output, each starting "ERROR".
#pragma once

// Returns `shader` when it names a shader object that compiled, else 0
// after printing the reason (and the info log of a failed compile).
unsigned int CheckCompiledShader(unsigned int shader);

// Links one program from `numShaders` compiled shaders of distinct types.
// Returns the program, or 0 after printing the reason; nothing is created
// when a shader fails the checks.
unsigned int LinkShaderProgram(int numShaders, const unsigned int* shaders);
