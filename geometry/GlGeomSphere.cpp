// GlGeomSphere: vertex values, element order and the lazy rebuild of the
// unit sphere. The fill writes straight into write-only mapped buffers, so
// it writes every float and index exactly once, front to back, and takes
// each sine and cosine once per slice or stack.
#include "GlGeomSphere.h"

#include <GL/glew.h>

#include <array>
#include <cassert>

#include "GlMeshPlatform.h"
#include "MeshGlBuffers.h"
#include "MeshIndexRuns.h"
#include "MeshTrig.h"
#include "MeshVertexSlots.h"

namespace {

constexpr int kMinCount = 3;
constexpr int kMaxCount = 255;

int ClampCount(int count)
{
    return count < kMinCount ? kMinCount : (count > kMaxCount ? kMaxCount : count);
}

// The values shared by every vertex of one stack.
struct StackValues {
    float t;
    float cp;
    float sp;
};

// One sphere vertex: the normal is the position.
template <typename Slots>
inline void WriteSphereVertex(float*& vertex, const Slots& slots, float s, float c,
                              const StackValues& stack, float texS)
{
    const float x = -(stack.sp * s);
    const float y = -stack.cp;
    const float z = -(stack.sp * c);
    WriteMeshVertex(vertex, slots, x, y, z, x, y, z, texS, stack.t);
}

// One slice's band: for j = 1 to lastJ the triangles v(i, j-1), v(i1, j),
// v(i, j) and v(i, j), v(i1, j), v(i1, j+1), where v(i, j) = base + j,
// v(i1, j) = base1 + j, and the poles 0 (j = 0) and 1 (j = T) stand in at
// the ends.
unsigned int* WriteBand(unsigned int* toEbo, unsigned int base, unsigned int base1,
                        unsigned int lastJ)
{
    auto writePair = [&](unsigned int j) {
        toEbo[0] = j == 1 ? 0 : base + j - 1;
        toEbo[1] = base1 + j;
        toEbo[2] = base + j;
        toEbo[3] = base + j;
        toEbo[4] = base1 + j;
        toEbo[5] = j == lastJ ? 1 : base1 + j + 1;
        toEbo += 6;
    };
    writePair(1);
    if (lastJ >= 2) {
        const unsigned int inner[6] = {base + 1, base1 + 2, base + 2,
                                       base + 2, base1 + 2, base1 + 3};
        toEbo = WriteGrowingSixes(toEbo, inner, lastJ - 2);
        writePair(lastJ);
    }
    return toEbo;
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

void GlGeomSphere::InitializeAttribLocations(int posLoc, int normalLoc, int texcoordsLoc)
{
    const int previousLocs[3] = {this->posLoc, this->normalLoc, this->texcoordsLoc};
    this->posLoc = posLoc;
    this->normalLoc = normalLoc;
    this->texcoordsLoc = texcoordsLoc;
    GenerateMeshObjects(vao, vbo, ebo);
    // The buffers get new storage now: until the fill completes they hold
    // no build, whatever the counts were before.
    builtSlices = 0;
    builtStacks = 0;

    const MeshLayout layout = MeshLayoutFor(normalLoc, texcoordsLoc);
    const GLsizeiptr vertexBytes = static_cast<GLsizeiptr>(GetNumVertices(texcoordsLoc != -1)) *
                                   layout.floatsPerVertex * GLsizeiptr{sizeof(float)};
    const GLsizeiptr elementBytes =
        static_cast<GLsizeiptr>(GetNumElements()) * GLsizeiptr{sizeof(unsigned int)};
    AllocateMeshBuffers(vao, vbo, ebo, vertexBytes, elementBytes);
    RecordMeshAttribLayout(previousLocs, posLoc, normalLoc, texcoordsLoc, layout);
    // When a buffer cannot be mapped nothing is written and the sphere stays
    // out of date, so the next Render tries again; GL has recorded the error
    // for the application's next check.
    const bool filled = FillMappedMeshBuffers([&](float* vertices, unsigned int* elements) {
        FillVertexAndIndexData(vertices, elements, 0, layout.normalOffset, layout.texCoordsOffset,
                               layout.floatsPerVertex);
    });
    if (filled) {
        builtSlices = numSlices;
        builtStacks = numStacks;
    }
    UnbindMeshBuildState();
}

void GlGeomSphere::Render()
{
    assert(vao != 0 && "GlGeomSphere::InitializeAttribLocations must be called before rendering!");
    if (builtSlices != numSlices || builtStacks != numStacks) {
        InitializeAttribLocations(posLoc, normalLoc, texcoordsLoc);
        if (builtSlices != numSlices || builtStacks != numStacks) {
            return;  // the buffers' new storage is undefined: nothing to draw
        }
    }
    glBindVertexArray(vao);
    DrawTriangleElements(GL_TRIANGLES, GetNumElements(), 0);
    glBindVertexArray(0);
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

    std::array<StackValues, kMaxCount + 1> stacks;
    for (int j = 0; j <= T; j++) {
        const float t = static_cast<float>(j) / static_cast<float>(T);
        const float phi = t * 3.1415927f;
        stacks[j] = {t, MeshCos(phi), j < T ? MeshSin(phi) : 0.0f};
    }

    // The poles take slice 0's angle; their texture s is 0.5.
    WithVertexSlots(vertPosOffset, vertNormalOffset, vertTexCoordsOffset, stride,
                    [&](const auto& slots) {
                        float* vertex = VBOdataBuffer;
                        WriteSphereVertex(vertex, slots, 0.0f, 1.0f, stacks[0], 0.5f);
                        WriteSphereVertex(vertex, slots, 0.0f, 1.0f, stacks[T], 0.5f);
                        const int slicesStored = seamCopy ? S + 1 : S;
                        for (int i = 0; i < slicesStored; i++) {
                            const float theta =
                                (static_cast<float>(i % S) * 6.2831855f) / static_cast<float>(S);
                            const float s = MeshSin(theta);
                            const float c = MeshCos(theta);
                            const float texS = static_cast<float>(i) / static_cast<float>(S);
                            for (int j = 1; j < T; j++) {
                                WriteSphereVertex(vertex, slots, s, c, stacks[j], texS);
                            }
                        }
                    });

    // v(i, j) = 1 + j + (T-1)i for the inner stacks; the poles are 0 and 1.
    unsigned int* toEbo = EBOdataBuffer;
    const unsigned int lastJ = static_cast<unsigned int>(T - 1);
    for (int i = 0; i < S; i++) {
        const int i1 = seamCopy ? i + 1 : (i + 1) % S;
        const unsigned int base = 1 + lastJ * static_cast<unsigned int>(i);
        const unsigned int base1 = 1 + lastJ * static_cast<unsigned int>(i1);
        toEbo = WriteBand(toEbo, base, base1, lastJ);
    }
    assert(toEbo - EBOdataBuffer == GetNumElements());
}
