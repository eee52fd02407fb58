// Element runs of the mesh fills: most of a sphere band, a cap's ring
// strip or a side strip is a pair of triangles whose six indices all grow
// by 1 from one step to the next. Two steps go out as three 16-byte vector
// stores (a GCC and Clang vector type), which is what keeps the fill close
// to the speed of a plain memset.
#pragma once

#include <cstring>

using MeshIndexQuad = unsigned int __attribute__((vector_size(16)));

inline void StoreMeshIndexQuad(unsigned int* to, MeshIndexQuad quad)
{
    std::memcpy(to, &quad, sizeof quad);
}

// Writes `count` steps of six indices, step n being first[m] + n, and
// returns the position after them.
inline unsigned int* WriteGrowingSixes(unsigned int* toEbo, const unsigned int (&first)[6],
                                       unsigned int count)
{
    unsigned int n = 0;
    if (count >= 2) {
        MeshIndexQuad a = {first[0], first[1], first[2], first[3]};
        MeshIndexQuad b = {first[4], first[5], first[0] + 1, first[1] + 1};
        MeshIndexQuad c = {first[2] + 1, first[3] + 1, first[4] + 1, first[5] + 1};
        for (; n + 1 < count; n += 2) {
            StoreMeshIndexQuad(toEbo, a);
            StoreMeshIndexQuad(toEbo + 4, b);
            StoreMeshIndexQuad(toEbo + 8, c);
            toEbo += 12;
            a += 2;
            b += 2;
            c += 2;
        }
    }
    for (; n < count; n++) {
        for (int m = 0; m < 6; m++) {
            toEbo[m] = first[m] + n;
        }
        toEbo += 6;
    }
    return toEbo;
}
