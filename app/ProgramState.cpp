// The projection and model-view location each lighting program is given.
#include "app/ProgramState.h"

#include <GL/glew.h>

#include "app/AppState.h"
#include "lighting/PhongPrograms.h"

void SendProjection(unsigned int program, int projectionMatrixLoc)
{
    if (!glIsProgram(program)) {
        return;
    }
    // glUniformMatrix4fv writes to whichever program is in use, so this one must be current before
    // the upload below.
    glUseProgram(program);
    float floats[16];
    glUniformMatrix4fv(projectionMatrixLoc, 1, GL_FALSE, projMatrix.ToFloatsByColumns(floats));
}

void SelectActiveModelviewLoc()
{
    // Locations belong to one linked program, so this has to run again after a rebuild or a switch
    // of program.
    activeModelviewLoc = gouraudSelected ? PhongPrograms.gouraud.modelviewMatrixLoc
                                         : PhongPrograms.phong.modelviewMatrixLoc;
}
