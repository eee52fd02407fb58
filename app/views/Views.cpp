// The views' module-level state. The frame view: the split frame, the
// difference frame or the plain one, then the probe when one is due. The
// probe is answered at the end of the frame it reads, before the swap, so
// the picking pass, the records and the read-back colour all belong to
// that one frame.
#include "app/views/Views.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AppState.h"
#include "app/Scene.h"
#include "app/views/DifferenceView.h"
#include "app/views/ProbeJson.h"
#include "app/views/SplitView.h"
#include "lighting/PhongPrograms.h"

ViewsState viewsState;

namespace {

struct ProbeEveryBuild {
    bool on = false;
    int x = 0;
    int y = 0;
    // The programs the last answer was given for: new names mean a build.
    unsigned int answeredGouraud = 0;
    unsigned int answeredPhong = 0;
};
ProbeEveryBuild probeEveryBuild;

// A probe of viewsState's pixel asked for once (a click), answered at the
// end of the next frame.
bool probeAsked = false;
ProbeResult lastProbe;
bool drawingView = false;

void UpdateFrameView()
{
    const bool on = viewsState.split || viewsState.difference || viewsState.probe || probeAsked ||
                    probeEveryBuild.on;
    SetFrameView(on ? DrawViewsFrame : nullptr);
}

bool ProbeForScriptsDue()
{
    const unsigned int g = PhongPrograms.gouraudProgram;
    const unsigned int p = PhongPrograms.phongProgram;
    return probeEveryBuild.on && g != 0 && p != 0 &&
           (g != probeEveryBuild.answeredGouraud || p != probeEveryBuild.answeredPhong);
}

// The probe as the frame just drawn shows it: under the difference view
// the colour is the learner's picture's, not the heat map's.
ProbeResult ProbeFrameJustDrawn(int x, int y, int splitColumn)
{
    ProbeResult result = ProbePixel(x, y, splitColumn);
    if (viewsState.difference) {
        Vec3d learner;
        if (result.answered && LearnerColourAt(x, y, learner)) {
            ReplaceDrawnColour(result, learner);
        }
        const DifferenceCount count = LastDifferenceCount();
        result.differenceView = true;
        result.differingPixels = count.pixels;
        result.comparedPixels = count.total;
        result.reference = ReferenceStateName(count.reference);
    }
    return result;
}

void AnswerProbeForScripts(int splitColumn)
{
    probeEveryBuild.answeredGouraud = PhongPrograms.gouraudProgram;
    probeEveryBuild.answeredPhong = PhongPrograms.phongProgram;
    const ProbeResult result =
        ProbeFrameJustDrawn(probeEveryBuild.x, probeEveryBuild.y, splitColumn);
    if (!result.answered) {
        fprintf(stderr, "glintara: --probe: %s.\n", result.problem.c_str());
        fflush(stderr);
        return;
    }
    printf("%s\n", ProbeJsonText(result).c_str());
    fflush(stdout);
}

int ViewportWidth(int& height)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    height = viewport[3];
    return viewport[2];
}

// The frame of the views now on, without the probe; the split's divider
// column, -1 without the split.
int DrawViewFrameOnly()
{
    if (viewsState.split) {
        int height = 0;
        const int width = ViewportWidth(height);
        DrawSplitFrame(viewsState.divider);
        return DividerColumn(width, viewsState.divider);
    }
    if (viewsState.difference) {
        DrawDifferenceFrame();
    } else {
        DrawSelectedProgramFrame();
    }
    return -1;
}

void AnswerTableProbe(int splitColumn)
{
    int height = 0;
    const int width = ViewportWidth(height);
    lastProbe = ProbeFrameJustDrawn(PixelOfFraction(viewsState.probeX, width),
                                    PixelOfFraction(viewsState.probeY, height), splitColumn);
    probeAsked = false;
    UpdateFrameView();
}

}  // namespace

void ApplyViewsChange(ViewsChange change)
{
    switch (change) {
        case ViewsChange::Split:
            if (viewsState.split) {
                viewsState.difference = false;
            }
            break;
        case ViewsChange::Difference:
            if (viewsState.difference) {
                viewsState.split = false;
            }
            break;
        case ViewsChange::ProbePixel:
            probeAsked = true;
            break;
        case ViewsChange::Probe:
        case ViewsChange::Divider:
            break;
    }
    viewsState.divider = std::clamp(viewsState.divider, 0.0, 1.0);
    UpdateFrameView();
}

void SetSplitView(bool on)
{
    viewsState.split = on;
    ApplyViewsChange(ViewsChange::Split);
}

bool SplitViewOn()
{
    return viewsState.split;
}

void SetSplitDivider(double fraction)
{
    viewsState.divider = std::isnan(fraction) ? 0.5 : fraction;
    ApplyViewsChange(ViewsChange::Divider);
}

double SplitDivider()
{
    return viewsState.divider;
}

void SetDifferenceView(bool on)
{
    viewsState.difference = on;
    ApplyViewsChange(ViewsChange::Difference);
}

bool DifferenceViewOn()
{
    return viewsState.difference;
}

void SetProbeMode(bool on)
{
    viewsState.probe = on;
    ApplyViewsChange(ViewsChange::Probe);
}

void ProbeAtFraction(double fx, double fy)
{
    viewsState.probeX = std::clamp(std::isnan(fx) ? 0.5 : fx, 0.0, 1.0);
    viewsState.probeY = std::clamp(std::isnan(fy) ? 0.5 : fy, 0.0, 1.0);
    ApplyViewsChange(ViewsChange::ProbePixel);
}

int PixelOfFraction(double fraction, int size)
{
    if (size <= 0) {
        return 0;
    }
    const int pixel = static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * size));
    return std::min(pixel, size - 1);
}

double FractionOfPixel(int pixel, int size)
{
    return size > 0 ? (pixel + 0.5) / size : 0.5;
}

const ProbeResult& LastProbeAnswer()
{
    return lastProbe;
}

ProbeResult ProbeNow(int x, int y)
{
    // The table's changes since the last frame first, as a frame applies them.
    ApplyMarkedSceneChanges();
    const double phase = orbitPhase;
    drawingView = true;
    const int splitColumn = DrawViewFrameOnly();
    const ProbeResult result = ProbeFrameJustDrawn(x, y, splitColumn);
    drawingView = false;
    orbitPhase = phase;
    return result;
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
    // A view draws the drawing buffer only: an offscreen picture of the
    // scene (a lesson's check) or a view's own draws get the plain frame.
    GLint drawFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    if (drawingView || drawFramebuffer != 0) {
        DrawSelectedProgramFrame();
        return;
    }
    drawingView = true;
    const int splitColumn = DrawViewFrameOnly();
    if (viewsState.probe || probeAsked) {
        AnswerTableProbe(splitColumn);
    }
    if (ProbeForScriptsDue()) {
        AnswerProbeForScripts(splitColumn);
    }
    drawingView = false;
}
