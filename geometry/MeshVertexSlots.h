// Where a vertex's attributes go in an interleaved vertex buffer, in
// floats from the vertex's start, and the write of one vertex there: the
// position always, the normal and the texture coordinates unless their
// offset is -1.
#pragma once

struct MeshVertexSlots {
    int pos;
    int normal;  // -1: absent
    int tex;     // -1: absent
    int stride;
};

// Writes one vertex at `vertex` and returns the start of the next one.
inline float* WriteMeshVertex(float* vertex, const MeshVertexSlots& slots, const float (&pos)[3],
                              const float (&normal)[3], float s, float t)
{
    for (int c = 0; c < 3; c++) {
        vertex[slots.pos + c] = pos[c];
    }
    if (slots.normal != -1) {
        for (int c = 0; c < 3; c++) {
            vertex[slots.normal + c] = normal[c];
        }
    }
    if (slots.tex != -1) {
        vertex[slots.tex] = s;
        vertex[slots.tex + 1] = t;
    }
    return vertex + slots.stride;
}
