// GlShaderMgr: the registry of named GLSL code blocks read from a shader
// source file, and shaders compiled from ordered lists of block names.
//
// A shader is one block that gives its kind (vertex, fragment, geometry)
// plus any number of "codeblock" blocks. Shaders made of a single block are
// compiled once and kept in that block's record; lists of several blocks
// compile anew on every call. Messages go to standard error; the forms
// that take a Diagnostics also keep them there as records.
#pragma once

#include <string>

#include "shadermgr/BuildDiagnostics.h"

namespace GlShaderMgr {

// One code block of the registry.
struct ShdrInfo {
    int typeIndex = 3;              // row of the type table; 3 is "codeblock"
    std::string name;               // as written on the begin line, case kept
    std::string sourceText;         // the block's lines, each ending in '\n'
    unsigned int shaderObject = 0;  // compiled from this block alone, or 0
    int beginLine = 0;              // file line of its #beginglsl, 0 when not loaded
    int endLine = 0;                // file line of its #endglsl, 0 when it has none
};

// Reads a file of #beginglsl/#endglsl blocks into the registry. True when
// the whole file was read and at least one block was registered.
bool LoadShaderSource(const char* fileName);
// The same, keeping every message as a record in `diagnostics`.
bool LoadShaderSource(const char* fileName, Diagnostics& diagnostics);

// Appends a new, empty record; lower-cases `typeWord` in place. False (with
// a message) for an invalid type word or a duplicated name.
bool AllocateShdrInfo(std::string& typeWord, const std::string& name);

// Compiles the named blocks, in the given order, into one shader object.
// Returns 0 on any failure, after printing why.
unsigned int CompileShader(int numNames, const char* const* names);

// What one CompileShader call gave: the shader object it handed out or
// made (a failed compile's object too, so its caller can delete it), and
// whether that object compiled. 0 when none was made.
struct CompiledShader {
    unsigned int shader = 0;
    bool compiled = false;
};
// CompileShader, keeping its messages and the driver's log as records in
// `diagnostics`, each log entry located in the file.
CompiledShader CompileShader(int numNames, const char* const* names, Diagnostics& diagnostics);

// For the loader: appends `line` and one line feed to the source text of
// the newest record. The registry must not be empty.
void AppendLineToLastShdrInfo(const std::string& line);
// For the loader: AllocateShdrInfo's rules for a begin line at file line
// `beginLine`; a refusal is handed back in `refusal` instead of printed.
bool AllocateShdrInfoAt(std::string& typeWord, const std::string& name, int beginLine,
                        std::string& refusal);
// For the loader: the file line of the newest record's #endglsl.
void EndLastShdrInfo(int endLine);

// Read access for callers that inspect the registry.
int NumShdrInfos();
const ShdrInfo* GetShdrInfo(int index);
const ShdrInfo* FindShdrInfo(const std::string& name);

// Empties the registry (shader objects are not deleted): a reload starts
// from an empty registry, and tests and the fuzzer start each case so.
void ClearRegistry();

// Clears the shader object of every record that holds `shader`, so that
// CompileShader never hands out a name its owner deleted.
void ForgetShaderObject(unsigned int shader);

}  // namespace GlShaderMgr
