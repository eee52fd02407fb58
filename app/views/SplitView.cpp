// The split frame draws the plain one-program frame twice, once per side
// under a scissor box, switching the selected program between the two.
// The animation advances in the first side's draws; the second side starts
// from the same phase, so both sides show the objects at one place.
#include "app/views/SplitView.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "app/AppState.h"
#include "app/ProgramState.h"
#include "app/Scene.h"
#include "lighting/PhongPrograms.h"

int DividerColumn(int width, double fraction)
{
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    return std::clamp(static_cast<int>(std::lround(clamped * width)), 0, std::max(width, 0));
}

namespace {

// One side: the selected program's frame limited to columns [x, x + width)
// of the viewport; the clear obeys the scissor box too.
void DrawSide(bool gouraud, const GLint viewport[4], int x, int width, double phase)
{
    gouraudSelected = gouraud;
    SelectActiveModelviewLoc();
    orbitPhase = phase;
    glScissor(viewport[0] + x, viewport[1], width, viewport[3]);
    DrawSelectedProgramFrame();
}

}  // namespace

void DrawSplitFrame(double fraction)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int divide = DividerColumn(viewport[2], fraction);
    const bool selected = gouraudSelected;
    const double phase = orbitPhase;

    glEnable(GL_SCISSOR_TEST);
    DrawSide(true, viewport, 0, divide, phase);
    const double advanced = orbitPhase;
    DrawSide(false, viewport, divide, viewport[2] - divide, phase);
    orbitPhase = advanced;
    glDisable(GL_SCISSOR_TEST);

    // The selection is the user's: the split only borrowed it.
    gouraudSelected = selected;
    SelectActiveModelviewLoc();
    glUseProgram(selected ? PhongPrograms.gouraudProgram : PhongPrograms.phongProgram);
}
