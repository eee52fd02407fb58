// The views' state and the frame they draw. Each view is switched by a
// plain setter (the command line now; a parameter table entry can point
// at the same state later). While every view is off the scene draws its
// plain frame, untouched: the frame view is set only while one is on.
#pragma once

// Split view: Gouraud left of the divider, Phong right of it.
void SetSplitView(bool on);
bool SplitViewOn();
// The divider's place as a fraction of the width, clamped to 0..1 (start 0.5).
void SetSplitDivider(double fraction);
double SplitDivider();

// Probe for scripts: while on, the probe's JSON of pixel (x, y) (from the
// drawing buffer's top left) goes to standard output, one line, after the
// first frame drawn with both programs built and after every frame drawn
// with programs newly built since. A pixel outside the drawing buffer is
// said once per build on standard error instead.
void SetProbeEveryBuild(bool on, int x, int y);

// The frame the scene draws while a view is on (set through SetFrameView).
void DrawViewsFrame();
