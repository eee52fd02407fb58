// GlShaderMgr: the registry of named GLSL code blocks read from a shader
// source file, and shaders compiled from ordered lists of block names.
//
// A shader is one block that gives its kind (vertex, fragment, geometry)
// plus any number of "codeblock" blocks. Shaders made of a single block are
// compiled once and kept in that block's record; lists of several blocks
// compile anew on every call. Messages go to standard error.
#pragma once

#include <string>

namespace GlShaderMgr {

// One code block of the registry.
struct ShdrInfo {
    int typeIndex = 3;              // row of the type table; 3 is "codeblock"
    std::string name;               // as written on the begin line, case kept
    std::string sourceText;         // the block's lines, each ending in '\n'
    unsigned int shaderObject = 0;  // compiled from this block alone, or 0
};

// Reads a file of #beginglsl/#endglsl blocks into the registry. True when
// the whole file was read and at least one block was registered.
bool LoadShaderSource(const char* fileName);

// Appends a new, empty record; lower-cases `typeWord` in place. False (with
// a message) for an invalid type word or a duplicated name.
bool AllocateShdrInfo(std::string& typeWord, const std::string& name);

// Compiles the named blocks, in the given order, into one shader object.
// Returns 0 on any failure, after printing why.
unsigned int CompileShader(int numNames, const char* const* names);

// For the loader: appends `line` and one line feed to the source text of
// the newest record. The registry must not be empty.
void AppendLineToLastShdrInfo(const std::string& line);

// Read access for callers that inspect the registry.
int NumShdrInfos();
const ShdrInfo* GetShdrInfo(int index);
const ShdrInfo* FindShdrInfo(const std::string& name);

// Empties the registry (shader objects are not deleted): a reload starts
// from an empty registry, and tests and the fuzzer start each case so.
void ClearRegistry();

}  // namespace GlShaderMgr
