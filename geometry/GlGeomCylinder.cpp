// GlGeomCylinder: vertex values, element order and the lazy rebuild of the
// closed cylinder. The fill writes straight into write-only mapped buffers,
// so it writes every float and index exactly once, front to back. Its loops
// follow the numbering: the bottom cap, the top cap, then the side, slice
// after slice; each sine and cosine is taken once per slice.
#include "geometry/GlGeomCylinder.h"

#include <GL/glew.h>

#include <array>
#include <cassert>

#include "geometry/MeshGlBuffers.h"
#include "geometry/MeshTrig.h"
#include "geometry/MeshVertexSlots.h"
#include "math/Angles.h"

namespace {

constexpr int kMaxCount = 255;

int ClampCount(int count, int lowest)
{
    return count < lowest ? lowest : (count > kMaxCount ? kMaxCount : count);
}

void WriteTriangle(unsigned int*& toEbo, unsigned int a, unsigned int b, unsigned int c)
{
    toEbo[0] = a;
    toEbo[1] = b;
    toEbo[2] = c;
    toEbo += 3;
}

}  // namespace

GlGeomCylinder::GlGeomCylinder(int slices, int stacks, int rings)
    : numSlices(ClampCount(slices, 1)),
      numStacks(ClampCount(stacks, 1)),
      numRings(ClampCount(rings, 1))
{
}

GlGeomCylinder::~GlGeomCylinder()
{
    DeleteMeshObjects(vao, vbo, ebo);
}

void GlGeomCylinder::ForgetGlObjects()
{
    vao = 0;
    vbo = 0;
    ebo = 0;
    upToDate = false;
}

void GlGeomCylinder::SetResolution(int slices, int stacks, int rings)
{
    if (slices == numSlices && stacks == numStacks && rings == numRings) {
        return;
    }
    numSlices = ClampCount(slices, 3);
    numStacks = ClampCount(stacks, 1);
    numRings = ClampCount(rings, 1);
    upToDate = false;
}

void GlGeomCylinder::InitializeAttribLocations(int posLocation, int normalLocation,
                                               int texcoordsLocation)
{
    const int previousLocs[3] = {posLoc, normalLoc, texcoordsLoc};
    posLoc = posLocation;
    normalLoc = normalLocation;
    texcoordsLoc = texcoordsLocation;
    // The buffers get new storage now: they hold a build only when the
    // whole fill went in. When a buffer cannot be mapped the cylinder stays
    // out of date, so the next Render tries again.
    upToDate =
        BuildMeshBuffers(vao, vbo, ebo, previousLocs, posLoc, normalLoc, texcoordsLoc,
                         GetNumVertices(texcoordsLoc != -1), GetNumElements(),
                         [this](float* vertices, unsigned int* elements, const MeshLayout& layout) {
                             FillVertexAndIndexData(vertices, elements, 0, layout.normalOffset,
                                                    layout.texCoordsOffset, layout.floatsPerVertex);
                         });
}

void GlGeomCylinder::Render()
{
    assert(vao != 0 &&
           "GlGeomCylinder::InitializeAttribLocations must be called before rendering!");
    RenderMeshTriangles(
        vao, GetNumElements(), [this] { return !upToDate; },
        [this] { InitializeAttribLocations(posLoc, normalLoc, texcoordsLoc); });
}

void GlGeomCylinder::FillVertexAndIndexData(float* VBOdataBuffer, unsigned int* EBOdataBuffer,
                                            int vertPosOffset, int vertNormalOffset,
                                            int vertTexCoordsOffset, int stride)
{
    assert(vertPosOffset >= 0 && stride > 0);
    const int S = numSlices;
    const int T = numStacks;
    const int R = numRings;
    const bool seamCopy = vertTexCoordsOffset != -1;
    const MeshVertexSlots slots{vertPosOffset, vertNormalOffset, vertTexCoordsOffset, stride};

    // X = -sin θ and Z = -cos θ per slice; slice S (the seam) has θ = 0.
    std::array<float, kMaxCount + 1> sliceX;
    std::array<float, kMaxCount + 1> sliceZ;
    for (int i = 0; i <= S; i++) {
        const float theta = (static_cast<float>(i % S) * kTwoPiF) / static_cast<float>(S);
        sliceX[i] = -MeshSin(theta);
        sliceZ[i] = -MeshCos(theta);
    }

    float* vertex = VBOdataBuffer;
    const float down[3] = {0.0f, -1.0f, 0.0f};
    const float up[3] = {0.0f, 1.0f, 0.0f};
    // Bottom cap: its centre, then bot(i, k) = iR + k; its s is mirrored.
    vertex = WriteMeshVertex(vertex, slots, down, down, 0.5f, -0.5f);
    for (int i = 0; i < S; i++) {
        for (int k = 1; k <= R; k++) {
            const float rho = static_cast<float>(k) / static_cast<float>(R);
            const float x = rho * sliceX[i];
            const float z = rho * sliceZ[i];
            const float pos[3] = {x, -1.0f, z};
            vertex = WriteMeshVertex(vertex, slots, pos, down, 1.0f - ((x + 1.0f) * 0.5f),
                                     (z + 1.0f) * -0.5f);
        }
    }
    // Top cap: its centre C = SR + 1, then top(i, k) = C + iR + k.
    vertex = WriteMeshVertex(vertex, slots, up, up, 0.5f, -0.5f);
    for (int i = 0; i < S; i++) {
        for (int k = 1; k <= R; k++) {
            const float rho = static_cast<float>(k) / static_cast<float>(R);
            const float x = rho * sliceX[i];
            const float z = rho * sliceZ[i];
            const float pos[3] = {x, 1.0f, z};
            vertex = WriteMeshVertex(vertex, slots, pos, up, (x + 1.0f) * 0.5f, (z + 1.0f) * -0.5f);
        }
    }
    // Side: side(i, j) = 2SR + 2 + i(T+1) + j, with the seam copy of slice
    // 0 as slice S when there are texture coordinates.
    const int sideSlices = seamCopy ? S + 1 : S;
    for (int i = 0; i < sideSlices; i++) {
        const float X = sliceX[i];
        const float Z = sliceZ[i];
        const float s = static_cast<float>(i) / static_cast<float>(S);
        const float normal[3] = {X, 0.0f, Z};
        for (int j = 0; j <= T; j++) {
            const float u = static_cast<float>(j) / static_cast<float>(T);
            const float pos[3] = {X, (u + u) - 1.0f, Z};
            vertex = WriteMeshVertex(vertex, slots, pos, normal, s, u);
        }
    }

    const unsigned int C = static_cast<unsigned int>(S * R + 1);
    const auto bot = [S, R](int i, int k) { return static_cast<unsigned int>((i % S) * R + k); };
    const auto top = [C, bot](int i, int k) { return C + bot(i, k); };
    const auto side = [S, R, T, seamCopy](int i, int j) {
        return static_cast<unsigned int>(2 * S * R + 2 + (seamCopy ? i : i % S) * (T + 1) + j);
    };
    unsigned int* toEbo = EBOdataBuffer;
    for (int i = 0; i < S; i++) {
        WriteTriangle(toEbo, 0, bot(i + 1, 1), bot(i, 1));
        for (int k = 1; k < R; k++) {
            WriteTriangle(toEbo, bot(i, k), bot(i + 1, k), bot(i + 1, k + 1));
            WriteTriangle(toEbo, bot(i, k), bot(i + 1, k + 1), bot(i, k + 1));
        }
    }
    for (int i = 0; i < S; i++) {
        WriteTriangle(toEbo, C, top(i, 1), top(i + 1, 1));
        for (int k = 1; k < R; k++) {
            WriteTriangle(toEbo, top(i + 1, k), top(i, k), top(i, k + 1));
            WriteTriangle(toEbo, top(i + 1, k), top(i, k + 1), top(i + 1, k + 1));
        }
    }
    for (int i = 0; i < S; i++) {
        for (int j = 0; j < T; j++) {
            WriteTriangle(toEbo, side(i + 1, j), side(i, j + 1), side(i, j));
            WriteTriangle(toEbo, side(i + 1, j), side(i + 1, j + 1), side(i, j + 1));
        }
    }
}
