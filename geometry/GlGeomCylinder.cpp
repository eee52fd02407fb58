// GlGeomCylinder: vertex values, element order and the lazy rebuild of the
// closed cylinder. The fill writes straight into write-only mapped buffers,
// so it writes every float and index exactly once, front to back, and takes
// each sine and cosine once per slice.
#include "GlGeomCylinder.h"

#include <GL/glew.h>

#include <array>
#include <cassert>

#include "GlMeshPlatform.h"
#include "MeshGlBuffers.h"
#include "MeshIndexRuns.h"
#include "MeshTrig.h"
#include "MeshVertexSlots.h"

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

void GlGeomCylinder::InitializeAttribLocations(int posLoc, int normalLoc, int texcoordsLoc)
{
    const int previousLocs[3] = {this->posLoc, this->normalLoc, this->texcoordsLoc};
    this->posLoc = posLoc;
    this->normalLoc = normalLoc;
    this->texcoordsLoc = texcoordsLoc;
    GenerateMeshObjects(vao, vbo, ebo);
    // The buffers get new storage now: until the fill completes they hold
    // no build.
    upToDate = false;

    const MeshLayout layout = MeshLayoutFor(normalLoc, texcoordsLoc);
    const GLsizeiptr vertexBytes = static_cast<GLsizeiptr>(GetNumVertices(texcoordsLoc != -1)) *
                                   layout.floatsPerVertex * GLsizeiptr{sizeof(float)};
    const GLsizeiptr elementBytes =
        static_cast<GLsizeiptr>(GetNumElements()) * GLsizeiptr{sizeof(unsigned int)};
    AllocateMeshBuffers(vao, vbo, ebo, vertexBytes, elementBytes);
    RecordMeshAttribLayout(previousLocs, posLoc, normalLoc, texcoordsLoc, layout);
    // When a buffer cannot be mapped nothing is written and the cylinder
    // stays out of date, so the next Render tries again; GL has recorded
    // the error for the application's next check.
    upToDate = FillMappedMeshBuffers([&](float* vertices, unsigned int* elements) {
        FillVertexAndIndexData(vertices, elements, 0, layout.normalOffset, layout.texCoordsOffset,
                               layout.floatsPerVertex);
    });
    UnbindMeshBuildState();
}

void GlGeomCylinder::Render()
{
    assert(vao != 0 &&
           "GlGeomCylinder::InitializeAttribLocations must be called before rendering!");
    if (!upToDate) {
        InitializeAttribLocations(posLoc, normalLoc, texcoordsLoc);
        if (!upToDate) {
            return;  // the buffers' new storage is undefined: nothing to draw
        }
    }
    glBindVertexArray(vao);
    DrawTriangleElements(GL_TRIANGLES, GetNumElements(), 0);
    glBindVertexArray(0);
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

    // X = -sin θ and Z = -cos θ per slice; slice S (the seam) has θ = 0.
    std::array<float, kMaxCount + 1> sliceX;
    std::array<float, kMaxCount + 1> sliceZ;
    for (int i = 0; i <= S; i++) {
        const float theta = (static_cast<float>(i % S) * 6.2831855f) / static_cast<float>(S);
        sliceX[i] = -MeshSin(theta);
        sliceZ[i] = -MeshCos(theta);
    }

    WithVertexSlots(
        vertPosOffset, vertNormalOffset, vertTexCoordsOffset, stride, [&](const auto& slots) {
            float* vertex = VBOdataBuffer;
            WriteMeshVertex(vertex, slots, 0.0f, -1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.5f, -0.5f);
            for (int i = 0; i < S; i++) {
                for (int k = 1; k <= R; k++) {
                    const float rho = static_cast<float>(k) / static_cast<float>(R);
                    const float x = rho * sliceX[i];
                    const float z = rho * sliceZ[i];
                    WriteMeshVertex(vertex, slots, x, -1.0f, z, 0.0f, -1.0f, 0.0f,
                                    1.0f - ((x + 1.0f) * 0.5f), (z + 1.0f) * -0.5f);
                }
            }
            WriteMeshVertex(vertex, slots, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f, -0.5f);
            for (int i = 0; i < S; i++) {
                for (int k = 1; k <= R; k++) {
                    const float rho = static_cast<float>(k) / static_cast<float>(R);
                    const float x = rho * sliceX[i];
                    const float z = rho * sliceZ[i];
                    WriteMeshVertex(vertex, slots, x, 1.0f, z, 0.0f, 1.0f, 0.0f, (x + 1.0f) * 0.5f,
                                    (z + 1.0f) * -0.5f);
                }
            }
            const int sideSlices = seamCopy ? S + 1 : S;
            for (int i = 0; i < sideSlices; i++) {
                const float X = sliceX[i];
                const float Z = sliceZ[i];
                const float s = static_cast<float>(i) / static_cast<float>(S);
                for (int j = 0; j <= T; j++) {
                    const float u = static_cast<float>(j) / static_cast<float>(T);
                    WriteMeshVertex(vertex, slots, X, (u + u) - 1.0f, Z, X, 0.0f, Z, s, u);
                }
            }
        });

    // bot(i, k) = iR + k, top(i, k) = C + iR + k, side(i, j) = 2SR + 2 + i(T+1) + j.
    const unsigned int uR = static_cast<unsigned int>(R);
    const unsigned int C = static_cast<unsigned int>(S) * uR + 1;
    unsigned int* toEbo = EBOdataBuffer;
    for (int i = 0; i < S; i++) {
        const unsigned int bot = static_cast<unsigned int>(i) * uR;
        const unsigned int bot1 = static_cast<unsigned int>((i + 1) % S) * uR;
        WriteTriangle(toEbo, 0, bot1 + 1, bot + 1);
        // For k = 1 to R-1: bot(i, k), bot(i1, k), bot(i1, k+1) and
        // bot(i, k), bot(i1, k+1), bot(i, k+1).
        const unsigned int ring[6] = {bot + 1, bot1 + 1, bot1 + 2, bot + 1, bot1 + 2, bot + 2};
        toEbo = WriteGrowingSixes(toEbo, ring, uR - 1);
    }
    for (int i = 0; i < S; i++) {
        const unsigned int top = C + static_cast<unsigned int>(i) * uR;
        const unsigned int top1 = C + static_cast<unsigned int>((i + 1) % S) * uR;
        WriteTriangle(toEbo, C, top + 1, top1 + 1);
        // For k = 1 to R-1: top(i1, k), top(i, k), top(i, k+1) and
        // top(i1, k), top(i, k+1), top(i1, k+1).
        const unsigned int ring[6] = {top1 + 1, top + 1, top + 2, top1 + 1, top + 2, top1 + 2};
        toEbo = WriteGrowingSixes(toEbo, ring, uR - 1);
    }
    const unsigned int sideStart = 2 * C;
    const unsigned int sliceSize = static_cast<unsigned int>(T + 1);
    for (int i = 0; i < S; i++) {
        const int i1 = seamCopy ? i + 1 : (i + 1) % S;
        const unsigned int side = sideStart + static_cast<unsigned int>(i) * sliceSize;
        const unsigned int side1 = sideStart + static_cast<unsigned int>(i1) * sliceSize;
        // For j = 0 to T-1: side(i1, j), side(i, j+1), side(i, j) and
        // side(i1, j), side(i1, j+1), side(i, j+1).
        const unsigned int strip[6] = {side1, side + 1, side, side1, side1 + 1, side + 1};
        toEbo = WriteGrowingSixes(toEbo, strip, static_cast<unsigned int>(T));
    }
}
