// Where a vertex's attributes go, in floats from the vertex's start. The
// four layouts that the meshes' own builds use are compile-time constants,
// so that the fill's inner loops have no branches per vertex and the
// compiler can merge a vertex's stores; any other layout takes the
// run-time path with the same arithmetic.
#pragma once

struct RuntimeSlots {
    int pos;
    int normal;  // -1: absent
    int tex;     // -1: absent
    int stride;
};

template <int kNormal, int kTex, int kStride>
struct FixedSlots {
    static constexpr int pos = 0;
    static constexpr int normal = kNormal;
    static constexpr int tex = kTex;
    static constexpr int stride = kStride;
};

// Calls write(slots) with the constant layout that matches, or with the
// run-time one.
template <typename Write>
void WithVertexSlots(int pos, int normal, int tex, int stride, Write write)
{
    if (pos == 0 && normal == 3 && tex == 6 && stride == 8) {
        write(FixedSlots<3, 6, 8>{});
    } else if (pos == 0 && normal == 3 && tex == -1 && stride == 6) {
        write(FixedSlots<3, -1, 6>{});
    } else if (pos == 0 && normal == -1 && tex == 3 && stride == 5) {
        write(FixedSlots<-1, 3, 5>{});
    } else if (pos == 0 && normal == -1 && tex == -1 && stride == 3) {
        write(FixedSlots<-1, -1, 3>{});
    } else {
        write(RuntimeSlots{pos, normal, tex, stride});
    }
}

// Writes one vertex at `vertex` and advances it by the stride.
template <typename Slots>
inline void WriteMeshVertex(float*& vertex, const Slots& slots, float x, float y, float z, float nx,
                            float ny, float nz, float s, float t)
{
    float* pos = vertex + slots.pos;
    pos[0] = x;
    pos[1] = y;
    pos[2] = z;
    if (slots.normal != -1) {
        float* normal = vertex + slots.normal;
        normal[0] = nx;
        normal[1] = ny;
        normal[2] = nz;
    }
    if (slots.tex != -1) {
        float* tex = vertex + slots.tex;
        tex[0] = s;
        tex[1] = t;
    }
    vertex += slots.stride;
}
