// The views' state and the frame they draw. The state is the parameter
// table's "Views" folder (app/params/Parameters.cpp points at its fields);
// the setters below and the table's entries go through one effect,
// ApplyViewsChange, so the split and the difference view exclude each
// other however they were switched. While every view is off the scene
// draws its plain frame, untouched: the frame view is set only while one
// is on.
#pragma once

#include <string>

#include "app/views/Probe.h"

struct ViewsState {
    bool split = false;       // Gouraud left of the divider, Phong right of it
    double divider = 0.5;     // the divider's place, a fraction of the width
    bool probe = false;       // probe mode: a click probes, answered every frame
    double probeX = 0.5;      // the probed pixel as fractions of the width
    double probeY = 0.5;      // and the height, from the top left
    bool difference = false;  // |learner's picture - reference picture|
};
// Module-level: the table's entries point at these fields.
extern ViewsState viewsState;

// What changed in viewsState, for ApplyViewsChange.
enum class ViewsChange { Split, Difference, Probe, ProbePixel, Divider };
// The one effect of a change of viewsState: split on turns the difference
// off and the other way round, the frame view follows, a new probed pixel
// is answered at the end of the next frame.
void ApplyViewsChange(ViewsChange change);

// Setters for the command line and tests, through ApplyViewsChange.
void SetSplitView(bool on);
bool SplitViewOn();
// The divider's place as a fraction of the width, clamped to 0..1 (start 0.5).
void SetSplitDivider(double fraction);
double SplitDivider();
void SetDifferenceView(bool on);
bool DifferenceViewOn();
void SetProbeMode(bool on);

// The probed pixel as fractions of the drawing buffer (from the top left),
// answered at the end of the next frame (a click, Alt+click).
void ProbeAtFraction(double fx, double fy);
// The pixel of a drawing buffer `width` x `height` that the fractions
// name; fractions of a pixel's centre give that pixel back.
int PixelOfFraction(double fraction, int size);
double FractionOfPixel(int pixel, int size);

// The last answer of the probe of viewsState's pixel (answered == false
// and an empty problem until one was asked for).
const ProbeResult& LastProbeAnswer();

// Probes pixel (x, y) of the drawing buffer at once: the frame is drawn
// again with the animation held (the picture the page shows), then probed.
// What glintara_probe returns; the table's probed pixel stays.
ProbeResult ProbeNow(int x, int y);

// Probe for scripts: while on, the probe's JSON of pixel (x, y) (from the
// drawing buffer's top left) goes to standard output, one line, after the
// first frame drawn with both programs built and after every frame drawn
// with programs newly built since. A pixel outside the drawing buffer is
// said once per build on standard error instead.
void SetProbeEveryBuild(bool on, int x, int y);

// The frame the scene draws while a view is on (set through SetFrameView).
// Entered again from inside a view's own draws (a lesson's offscreen
// picture), it draws the plain frame.
void DrawViewsFrame();
