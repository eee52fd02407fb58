// The limit programs and the exchange of the demo's program names for them.
// The demo's frame functions read the selected program from PhongPrograms
// and the model-view location from activeModelviewLoc, so putting a limit
// program there runs the very same draws, order and GL state as the demo's
// frame; only the shaders differ.
#include "bench/LimitPrograms.h"

#include <GL/glew.h>

#include <cstdio>
#include <initializer_list>

#include "app/AppState.h"
#include "app/ProgramState.h"
#include "lighting/PhongPrograms.h"
#include "shadermgr/GlShaderMgr.h"
#include "shadermgr/ShaderBuild.h"

namespace {

// A linked program with its own model-view location. The two belong together, as a location is
// valid only for the program it was asked from.
struct LimitProgram {
    unsigned int program = 0;
    int modelviewLoc = -1;
};

// Filled by BuildLimitPrograms, which must succeed before UseFrameProgram selects a limit program.
// Unlit needs two programs, one for each lighting mode.
LimitProgram trivialProgram;
LimitProgram gouraudUnlitProgram;
LimitProgram phongUnlitProgram;

// The demo's own names, saved at the first exchange.
bool demoSaved = false;
unsigned int demoGouraudProgram = 0;
unsigned int demoPhongProgram = 0;

// Compiles the named blocks, in the order given, into one shader. The list's elements lie in one
// array, so begin() serves as the array of names; it lives until the calling expression ends.
// LinkLimitProgram takes a result of 0 as failure.
unsigned int CompileBlocks(std::initializer_list<const char*> blocks)
{
    const char* const* names = blocks.begin();
    return GlShaderMgr::CompileShader(static_cast<int>(blocks.size()), names);
}

// Links the two shaders and sets the uniforms that stay the same for every frame. Only the
// model-view matrix is left to the frame code, through the location kept in `out`.
bool LinkLimitProgram(const char* name, unsigned int vertexShader, unsigned int fragmentShader,
                      LimitProgram& out)
{
    if (vertexShader == 0 || fragmentShader == 0) {
        fprintf(stderr, "frame_bench: the %s limit program's shaders did not compile\n", name);
        return false;
    }
    const unsigned int shaders[2] = {vertexShader, fragmentShader};
    out.program = LinkShaderProgram(2, shaders);
    if (out.program == 0) {
        fprintf(stderr, "frame_bench: the %s limit program did not link\n", name);
        return false;
    }
    out.modelviewLoc = glGetUniformLocation(out.program, "modelviewMatrix");
    const int projectionLoc = glGetUniformLocation(out.program, "projectionMatrix");
    float floats[16];
    // glUniform calls write to the program in use, so it must be current before the uploads. The
    // values stay with the program, and the projection is the one that holds at this moment.
    glUseProgram(out.program);
    glUniformMatrix4fv(projectionLoc, 1, GL_FALSE, projMatrix.ToFloatsByColumns(floats));
    const int applyTextureLoc = glGetUniformLocation(out.program, "applyTexture");
    // A program without an active applyTexture uniform gives -1 and skips this; the others have it
    // set to 0.
    if (applyTextureLoc >= 0) {
        glUniform1i(applyTextureLoc, 0);
    }
    glUseProgram(0);
    return true;
}

// Both names get the same program, so the frame code draws with it whichever lighting mode is
// selected. The location must come from that same program.
void Select(unsigned int program, int modelviewLoc)
{
    PhongPrograms.gouraudProgram = program;
    PhongPrograms.phongProgram = program;
    activeModelviewLoc = modelviewLoc;
}

}  // namespace

const char* FrameProgramName(FrameProgram program)
{
    switch (program) {
        case FrameProgram::Demo:
            return "demo";
        case FrameProgram::Trivial:
            return "trivial";
        case FrameProgram::Unlit:
            return "unlit";
    }
    return "?";
}

bool BuildLimitPrograms(const std::string& limitShaderFile)
{
    if (!GlShaderMgr::LoadShaderSource(limitShaderFile.c_str())) {
        return false;
    }
    // The first failure ends the chain, and the later programs are then neither compiled nor
    // linked. calcUnlit joins the vertex shader for Gouraud and the fragment shader for Phong, the
    // stage where each would do its lighting.
    return LinkLimitProgram("trivial", CompileBlocks({"limitVertex_Trivial"}),
                            CompileBlocks({"limitFragment_Trivial"}), trivialProgram) &&
           LinkLimitProgram("Gouraud unlit",
                            CompileBlocks({"vertexShader_PhongGouraud", "calcUnlit"}),
                            CompileBlocks({"fragmentShader_PhongGouraud", "applyTextureMap"}),
                            gouraudUnlitProgram) &&
           LinkLimitProgram(
               "Phong unlit", CompileBlocks({"vertexShader_PhongPhong"}),
               CompileBlocks({"fragmentShader_PhongPhong", "calcUnlit", "applyTextureMap"}),
               phongUnlitProgram);
}

void UseFrameProgram(FrameProgram program)
{
    // Saved once only: after an exchange PhongPrograms may hold a limit program, and saving again
    // would lose the demo's names. The demo's programs must therefore exist before the first call.
    if (!demoSaved) {
        demoGouraudProgram = PhongPrograms.gouraudProgram;
        demoPhongProgram = PhongPrograms.phongProgram;
        demoSaved = true;
    }
    switch (program) {
        case FrameProgram::Demo:
            PhongPrograms.gouraudProgram = demoGouraudProgram;
            PhongPrograms.phongProgram = demoPhongProgram;
            // The location is not among the saved values, so it is selected anew once the demo's
            // names are back.
            SelectActiveModelviewLoc();
            break;
        case FrameProgram::Trivial:
            Select(trivialProgram.program, trivialProgram.modelviewLoc);
            break;
        case FrameProgram::Unlit: {
            // The lighting mode is read at each call, so after a switch between Gouraud and Phong
            // the next call picks the matching unlit program.
            const LimitProgram& unlit = gouraudSelected ? gouraudUnlitProgram : phongUnlitProgram;
            Select(unlit.program, unlit.modelviewLoc);
            break;
        }
    }
}
