// GlGeomSphere: vertex values, element order and the lazy rebuild of the
// unit sphere. The fill writes straight into write-only mapped buffers, so
// it writes every float and index exactly once, front to back. Its loops
// follow the numbering: the two poles, then slice after slice the inner
// stacks; each sine and cosine is taken once per slice or per stack.
#include "geometry/GlGeomSphere.h"

#include <GL/glew.h>

#include <array>
#include <cassert>

#include "geometry/MeshGlBuffers.h"
#include "geometry/MeshTrig.h"
#include "geometry/MeshVertexSlots.h"
#include "math/Angles.h"

namespace {

constexpr int kMinCount = 3;
constexpr int kMaxCount = 255;

int ClampCount(int count)
{
    return count < kMinCount ? kMinCount : (count > kMaxCount ? kMaxCount : count);
}

// What every vertex of stack j shares: t = j / T, and the cosine and sine
// of the angle t * pi from the bottom pole (the sine 0 at the top pole).
struct StackValues {
    float t;
    float cp;
    float sp;
};

// The vertex at the slice angle with sine s and cosine c and the stack's
// angle: the normal is the position.
float* WriteSphereVertex(float* vertex, const MeshVertexSlots& slots, float s, float c,
                         const StackValues& stack, float texS)
{
    const float pos[3] = {-(stack.sp * s), -stack.cp, -(stack.sp * c)};
    return WriteMeshVertex(vertex, slots, pos, pos, texS, stack.t);
}

}  // namespace

GlGeomSphere::GlGeomSphere(int slices, int stacks)
    : numSlices(ClampCount(slices)), numStacks(ClampCount(stacks))
{
}

GlGeomSphere::~GlGeomSphere()
{
    DeleteMeshObjects(vao, vbo, ebo);
}

void GlGeomSphere::ForgetGlObjects()
{
    vao = 0;
    vbo = 0;
    ebo = 0;
    builtSlices = 0;
    builtStacks = 0;
}

void GlGeomSphere::SetResolution(int slices, int stacks)
{
    if (slices == numSlices && stacks == numStacks) {
        return;
    }
    numSlices = ClampCount(slices);
    numStacks = ClampCount(stacks);
}

void GlGeomSphere::InitializeAttribLocations(int posLocation, int normalLocation,
                                             int texcoordsLocation)
{
    const int previousLocs[3] = {posLoc, normalLoc, texcoordsLoc};
    posLoc = posLocation;
    normalLoc = normalLocation;
    texcoordsLoc = texcoordsLocation;
    // The buffers get new storage now: until the fill completes they hold
    // no build, whatever the counts were before. When a buffer cannot be
    // mapped the sphere stays out of date, so the next Render tries again.
    builtSlices = 0;
    builtStacks = 0;
    const bool filled =
        BuildMeshBuffers(vao, vbo, ebo, previousLocs, posLoc, normalLoc, texcoordsLoc,
                         GetNumVertices(texcoordsLoc != -1), GetNumElements(),
                         [this](float* vertices, unsigned int* elements, const MeshLayout& layout) {
                             FillVertexAndIndexData(vertices, elements, 0, layout.normalOffset,
                                                    layout.texCoordsOffset, layout.floatsPerVertex);
                         });
    if (filled) {
        builtSlices = numSlices;
        builtStacks = numStacks;
    }
}

void GlGeomSphere::Render()
{
    assert(vao != 0 && "GlGeomSphere::InitializeAttribLocations must be called before rendering!");
    RenderMeshTriangles(
        vao, GetNumElements(), [this] { return !IsUpToDate(); },
        [this] { InitializeAttribLocations(posLoc, normalLoc, texcoordsLoc); });
}

void GlGeomSphere::FillVertexAndIndexData(float* VBOdataBuffer, unsigned int* EBOdataBuffer,
                                          int vertPosOffset, int vertNormalOffset,
                                          int vertTexCoordsOffset, int stride)
{
    // clang-format off
    assert(vertPosOffset >= 0 && stride>0);
    // clang-format on
    const int S = numSlices;
    const int T = numStacks;
    const bool seamCopy = vertTexCoordsOffset != -1;
    const MeshVertexSlots slots{vertPosOffset, vertNormalOffset, vertTexCoordsOffset, stride};

    std::array<StackValues, kMaxCount + 1> stacks;
    for (int j = 0; j <= T; j++) {
        const float t = static_cast<float>(j) / static_cast<float>(T);
        const float phi = t * kPiF;
        stacks[j] = {t, MeshCos(phi), j < T ? MeshSin(phi) : 0.0f};
    }

    // The poles, stored once, take slice 0's angle (sine 0, cosine 1) and
    // the texture s 0.5; then slice after slice the stacks 1 to T-1.
    float* vertex = VBOdataBuffer;
    vertex = WriteSphereVertex(vertex, slots, 0.0f, 1.0f, stacks[0], 0.5f);
    vertex = WriteSphereVertex(vertex, slots, 0.0f, 1.0f, stacks[T], 0.5f);
    const int slicesStored = seamCopy ? S + 1 : S;
    for (int i = 0; i < slicesStored; i++) {
        const float theta = (static_cast<float>(i % S) * kTwoPiF) / static_cast<float>(S);
        const float s = MeshSin(theta);
        const float c = MeshCos(theta);
        const float texS = static_cast<float>(i) / static_cast<float>(S);
        for (int j = 1; j < T; j++) {
            vertex = WriteSphereVertex(vertex, slots, s, c, stacks[j], texS);
        }
    }

    // v(i, j) = 1 + j + (T-1)i for the inner stacks; the poles are 0 and 1.
    const auto v = [T](int i, int j) {
        return j == 0 ? 0u : (j == T ? 1u : static_cast<unsigned int>(1 + j + (T - 1) * i));
    };
    unsigned int* toEbo = EBOdataBuffer;
    for (int i = 0; i < S; i++) {
        const int i1 = seamCopy ? i + 1 : (i + 1) % S;
        for (int j = 1; j < T; j++) {
            const unsigned int band[6] = {v(i, j - 1), v(i1, j), v(i, j),
                                          v(i, j),     v(i1, j), v(i1, j + 1)};
            for (unsigned int index : band) {
                *toEbo++ = index;
            }
        }
    }
    assert(toEbo - EBOdataBuffer == GetNumElements());
}
