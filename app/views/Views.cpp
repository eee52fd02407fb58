// The views' module-level state. The frame view: the split frame or the
// plain one, then the probe when one is due. The probe is answered at the
// end of the frame it reads, before the swap, so the picking pass, the
// records and the read-back colour all belong to that one frame.
#include "app/views/Views.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

#include "app/Scene.h"
#include "app/views/Probe.h"
#include "app/views/ProbeJson.h"
#include "app/views/SplitView.h"
#include "lighting/PhongPrograms.h"

namespace {

bool splitViewOn = false;
double splitDivider = 0.5;

struct ProbeEveryBuild {
    bool on = false;
    int x = 0;
    int y = 0;
    // The programs the last answer was given for: new names mean a build.
    unsigned int answeredGouraud = 0;
    unsigned int answeredPhong = 0;
};
ProbeEveryBuild probeEveryBuild;

void UpdateFrameView()
{
    SetFrameView(splitViewOn || probeEveryBuild.on ? DrawViewsFrame : nullptr);
}

bool ProbeDue()
{
    const unsigned int g = PhongPrograms.gouraudProgram;
    const unsigned int p = PhongPrograms.phongProgram;
    return probeEveryBuild.on && g != 0 && p != 0 &&
           (g != probeEveryBuild.answeredGouraud || p != probeEveryBuild.answeredPhong);
}

void AnswerProbeForScripts(int splitColumn)
{
    probeEveryBuild.answeredGouraud = PhongPrograms.gouraudProgram;
    probeEveryBuild.answeredPhong = PhongPrograms.phongProgram;
    const ProbeResult result = ProbePixel(probeEveryBuild.x, probeEveryBuild.y, splitColumn);
    if (!result.answered) {
        fprintf(stderr, "glintara: --probe: %s.\n", result.problem.c_str());
        fflush(stderr);
        return;
    }
    printf("%s\n", ProbeJsonText(result).c_str());
    fflush(stdout);
}

}  // namespace

void SetSplitView(bool on)
{
    splitViewOn = on;
    UpdateFrameView();
}

bool SplitViewOn()
{
    return splitViewOn;
}

void SetSplitDivider(double fraction)
{
    splitDivider = std::clamp(fraction, 0.0, 1.0);
}

double SplitDivider()
{
    return splitDivider;
}

void SetProbeEveryBuild(bool on, int x, int y)
{
    probeEveryBuild = ProbeEveryBuild();
    probeEveryBuild.on = on;
    probeEveryBuild.x = x;
    probeEveryBuild.y = y;
    UpdateFrameView();
}

void DrawViewsFrame()
{
    int splitColumn = -1;
    if (splitViewOn) {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        splitColumn = DividerColumn(viewport[2], splitDivider);
        DrawSplitFrame(splitDivider);
    } else {
        DrawSelectedProgramFrame();
    }
    if (ProbeDue()) {
        AnswerProbeForScripts(splitColumn);
    }
}
