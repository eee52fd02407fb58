// The record of GL objects made during a reload, and their deletion.
#include "shadermgr/RegistryReload.h"

#include <GL/glew.h>

namespace GlShaderMgr {

namespace {

bool recording = false;
CreatedGlObjects recorded;

}  // namespace

void StartRecordingCreatedObjects()
{
    // Starting again discards any names still recorded from an earlier run.
    recorded = CreatedGlObjects();
    recording = true;
}

CreatedGlObjects StopRecordingCreatedObjects()
{
    recording = false;
    CreatedGlObjects taken;
    // `taken` starts empty, so the swaps move the names out and leave `recorded` empty; a second
    // stop returns nothing.
    taken.shaders.swap(recorded.shaders);
    taken.programs.swap(recorded.programs);
    return taken;
}

void NoteCreatedShader(unsigned int shader)
{
    // GL gives 0 when it cannot create an object, so 0 is never recorded.
    if (recording && shader != 0) {
        recorded.shaders.push_back(shader);
    }
}

void NoteCreatedProgram(unsigned int program)
{
    if (recording && program != 0) {
        recorded.programs.push_back(program);
    }
}

void DeleteGlObjects(const std::vector<unsigned int>& programs,
                     const std::vector<unsigned int>& shaders)
{
    // Programs go first because GL keeps a deleted shader alive while it is attached to a program.
    for (unsigned int program : programs) {
        glDeleteProgram(program);
    }
    for (unsigned int shader : shaders) {
        ForgetShaderObject(shader);
        glDeleteShader(shader);
    }
}

}  // namespace GlShaderMgr
