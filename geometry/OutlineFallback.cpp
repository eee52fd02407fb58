// The outline fallback of the web build: kept buffer contents, and the
// edges of each draw's triangles drawn as lines.
#include "geometry/OutlineFallback.h"

#include <emscripten.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include "geometry/OutlineEdges.h"

// clang-format off
EM_JS(int, HasPolygonModeExtension, (), {
    return GLctx.getExtension('WEBGL_polygon_mode') ? 1 : 0;
});

// Where the positions come from: buffer name, stride and offset of the
// attribute at `location` in the bound vertex array. Asked of WebGL itself:
// emscripten's glGetVertexAttrib* warns on the console for every attribute
// array it takes for a client-side one.
EM_JS(void, PositionSource, (int location, int* source), {
    var buffer = GLctx.getVertexAttrib(location, 0x889F /* ARRAY_BUFFER_BINDING */);
    HEAP32[source >> 2] = buffer ? buffer.name : 0;
    HEAP32[(source >> 2) + 1] = GLctx.getVertexAttrib(location, 0x8624 /* ARRAY_STRIDE */);
    HEAP32[(source >> 2) + 2] = GLctx.getVertexAttribOffset(location, 0x8645 /* ARRAY_POINTER */);
});
// clang-format on

namespace {

enum class Need { NotAsked, Needed, NotNeeded };
Need need = Need::NotAsked;
bool outlinesOn = false;
int positionLocation = -1;  // -1 until the caller tells it
float modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Buffer name -> its contents: vertex buffers as floats, element buffers
// as 32-bit indices.
std::unordered_map<GLuint, std::vector<float>> keptVertices;
std::unordered_map<GLuint, std::vector<std::uint32_t>> keptElements;

GLuint outlineLineBuffer = 0;
std::vector<std::uint32_t> outlineLines;

GLuint BoundElementBuffer()
{
    GLint name = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &name);
    return static_cast<GLuint>(name);
}

template <typename T>
void KeepAs(std::unordered_map<GLuint, std::vector<T>>& kept, GLuint buffer, const void* data,
            GLsizeiptr bytes)
{
    std::vector<T>& copy = kept[buffer];
    copy.resize(static_cast<std::size_t>(bytes) / sizeof(T));
    std::memcpy(copy.data(), data, copy.size() * sizeof(T));
}

template <typename T>
const std::vector<T>* Kept(const std::unordered_map<GLuint, std::vector<T>>& kept, GLuint buffer)
{
    auto found = kept.find(buffer);
    return found == kept.end() ? nullptr : &found->second;
}

}  // namespace

bool OutlineFallbackNeeded()
{
    if (need == Need::NotAsked) {
        need = HasPolygonModeExtension() ? Need::NotNeeded : Need::Needed;
    }
    return need == Need::Needed;
}

void SetOutlineFallbackOn(bool outlines)
{
    outlinesOn = outlines;
}

void SetOutlineFallbackPositionLocation(GLuint location)
{
    positionLocation = static_cast<int>(location);
}

void SetOutlineFallbackModelview(const float columns[16])
{
    std::memcpy(modelview, columns, sizeof modelview);
}

void KeepForOutlineFallback(GLenum target, GLuint buffer, const void* data, GLsizeiptr bytes)
{
    if (!OutlineFallbackNeeded() || buffer == 0 || data == nullptr) {
        return;
    }
    if (target == GL_ARRAY_BUFFER) {
        KeepAs(keptVertices, buffer, data, bytes);
    } else if (target == GL_ELEMENT_ARRAY_BUFFER) {
        KeepAs(keptElements, buffer, data, bytes);
    }
}

bool OutlineFallbackDraws()
{
    return outlinesOn && OutlineFallbackNeeded();
}

// The edges of the triangles about to be drawn, from the kept copies of the
// bound element buffer and of the buffer that feeds positions.
void DrawOutlineFallback(GLenum mode, GLsizei count, std::uintptr_t byteOffset)
{
    if (positionLocation < 0) {
        return;
    }
    const GLuint elementBuffer = BoundElementBuffer();
    int source[3] = {0, 0, 0};
    PositionSource(positionLocation, source);
    const GLuint positionBuffer = static_cast<GLuint>(source[0]);
    const GLint strideBytes = source[1];
    const std::uintptr_t positionOffset = static_cast<std::uintptr_t>(source[2]);
    const std::vector<std::uint32_t>* elements = Kept(keptElements, elementBuffer);
    const std::vector<float>* vertices = Kept(keptVertices, positionBuffer);
    const std::size_t first = byteOffset / sizeof(std::uint32_t);
    if (elements == nullptr || vertices == nullptr ||
        first + static_cast<std::size_t>(count) > elements->size()) {
        return;  // nothing complete to outline (an incomplete build)
    }
    const std::size_t strideFloats =
        static_cast<std::size_t>(strideBytes == 0 ? 3 * sizeof(float) : strideBytes) /
        sizeof(float);
    const std::size_t offsetFloats = positionOffset / sizeof(float);
    const std::uint32_t* indices = elements->data() + first;
    for (GLsizei k = 0; k < count; k++) {
        if (offsetFloats + indices[k] * strideFloats + 3 > vertices->size()) {
            return;  // an index past the kept vertices: draw nothing rather than guess
        }
    }

    OutlineEye eye{0.0, 0.0, 0.0, 1};
    const bool cull = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    if (cull && !OutlineEyeFromModelview(modelview, eye)) {
        return;  // a flattened transform shows no faces
    }
    outlineLines.clear();
    AppendOutlineEdges(mode == GL_TRIANGLE_STRIP, indices, count, vertices->data() + offsetFloats,
                       static_cast<int>(strideFloats), eye, cull, outlineLines);
    if (outlineLines.empty()) {
        return;
    }
    if (outlineLineBuffer == 0) {
        glGenBuffers(1, &outlineLineBuffer);
    }
    // The bound vertex array records the element buffer: the mesh's own is
    // put back after the lines are drawn.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, outlineLineBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(outlineLines.size() * sizeof(std::uint32_t)),
                 outlineLines.data(), GL_STREAM_DRAW);
    glDrawElements(GL_LINES, static_cast<GLsizei>(outlineLines.size()), GL_UNSIGNED_INT, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
}
