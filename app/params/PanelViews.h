// What the desktop panel shows of the views beyond their table entries:
// the probe's table of the probed pixel, the difference view's count, and
// the labels of the split's sides over the picture.
#pragma once

// Inside the panel's window, below the Views folder's entries.
void DrawProbeAndDifference();
// Over the picture, at the top of each side while the split is on.
void DrawSplitLabels();
