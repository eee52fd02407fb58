// Outlines without polygon mode: the edges of a triangle list or strip as a
// GL_LINES index list, leaving out the triangles that face away from the
// eye when back faces are culled, as polygon-mode outlines do.
#pragma once

#include <cstdint>
#include <vector>

// Where the eye stands in the mesh's model coordinates, and the sign of the
// model-view matrix's determinant (a mirroring transform turns windings).
struct OutlineEye {
    double x, y, z;
    int handedness;  // +1 or -1
};

// The eye of a column-major affine model-view matrix (the eye sits at the
// origin of eye coordinates). False when the matrix cannot be inverted.
bool OutlineEyeFromModelview(const float columns[16], OutlineEye& eye);

// Appends three edges for every triangle of `count` indices (GL_TRIANGLES
// when strip is false, else one GL_TRIANGLE_STRIP) whose corners, read as
// positions of three floats at `positions + index * strideFloats`, wind
// counter-clockwise seen from the eye; with cullBackFaces false, for every
// triangle. Triangles of a strip with two equal indices are skipped, as GL
// draws nothing for them.
void AppendOutlineEdges(bool strip, const std::uint32_t* indices, int count, const float* positions,
                        int strideFloats, const OutlineEye& eye, bool cullBackFaces,
                        std::vector<std::uint32_t>& lines);
