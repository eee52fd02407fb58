// The split frame: Gouraud left of a vertical divider, Phong right of it,
// both from the one uniform buffer, each program limited to its side by
// the scissor test.
#pragma once

// The first column of the Phong side in a drawing buffer `width` pixels
// wide, for a divider at `fraction` (0 all Phong, 1 all Gouraud).
int DividerColumn(int width, double fraction);

// Draws the whole frame split at `fraction`, without the swap. Each side
// is drawn exactly as its program's own frame (the same clear, draws and
// animation phase), so it equals that program's single-program picture.
void DrawSplitFrame(double fraction);
