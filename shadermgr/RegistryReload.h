// What a reload of the shader source file needs of GlShaderMgr: loading
// from text already in memory, a fresh registry per reload, a record of
// every GL object the compiles and links made, and deleting the ones that
// nothing uses any more.
#pragma once

#include <string>
#include <vector>

namespace GlShaderMgr {

// LoadShaderSource's rules and messages over `fileText`, the whole text of
// a file; `fileName` only names it in the location lines.
bool LoadShaderSourceText(const std::string& fileText, const char* fileName);

// Replaces the registry by an empty one, so a reload's names meet only the
// names of the same file. Returns the shader objects the old records held;
// they are not deleted here.
std::vector<unsigned int> StartFreshRegistry();

// GL objects made by CompileShader and LinkShaderProgram, failed ones too.
struct CreatedGlObjects {
    std::vector<unsigned int> shaders;
    std::vector<unsigned int> programs;
};

// Between these two calls every shader and program object made by
// CompileShader and LinkShaderProgram is recorded; at other times nothing
// is.
void StartRecordingCreatedObjects();
CreatedGlObjects StopRecordingCreatedObjects();

// Called where the objects are made.
void NoteCreatedShader(unsigned int shader);
void NoteCreatedProgram(unsigned int program);

// Deletes the programs, then the shaders (so none stays alive attached to
// a deleted program), and clears every registry record that held one of
// the shaders, so CompileShader never hands out a deleted object.
void DeleteGlObjects(const std::vector<unsigned int>& programs,
                     const std::vector<unsigned int>& shaders);

// Clears the shader object of every record that holds `shader`.
void ForgetShaderObject(unsigned int shader);

}  // namespace GlShaderMgr
