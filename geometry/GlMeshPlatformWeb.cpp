// WebGL 2: the mesh platform places of the web build.
//
// Buffers are mapped with glMapBufferRange(WRITE | INVALIDATE_BUFFER), the
// one access WebGL's emulation of mapping serves (the data reaches WebGL at
// unmap). Outlines come from the WEBGL_polygon_mode extension where the
// browser has it. Without it every draw of outlines becomes GL_LINES of the
// triangles' edges, culled here against the eye when face culling is on,
// since lines know nothing of faces; for that the positions and indices of
// every buffer are kept in main memory as they are sent.
#include <emscripten.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include "geometry/GlMeshPlatform.h"
#include "geometry/OutlineEdges.h"

// clang-format off
EM_JS(int, HasPolygonModeExtension, (), {
    return GLctx.getExtension('WEBGL_polygon_mode') ? 1 : 0;
});

EM_JS(void, PolygonModeThroughExtension, (int outlines), {
    var ext = GLctx.getExtension('WEBGL_polygon_mode');
    ext.polygonModeWEBGL(0x0408 /* FRONT_AND_BACK */, outlines ? ext.LINE_WEBGL : ext.FILL_WEBGL);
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

// Position attribute location of every mesh (the demo's fixed locations).
constexpr int kPositionLoc = 0;

enum class OutlineWay { NotChosen, Extension, Lines };
OutlineWay outlineWay = OutlineWay::NotChosen;
bool outlinesOn = false;
float modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Buffer name -> its contents, kept only when outlines are drawn as lines:
// vertex buffers as floats, element buffers as 32-bit indices.
std::unordered_map<GLuint, std::vector<float>> keptVertices;
std::unordered_map<GLuint, std::vector<std::uint32_t>> keptElements;

struct Mapping {
    GLuint buffer = 0;
    void* data = nullptr;
    GLsizeiptr bytes = 0;
};
Mapping arrayMapping;
Mapping elementMapping;

GLuint outlineLineBuffer = 0;
std::vector<std::uint32_t> outlineLines;

OutlineWay ChosenOutlineWay()
{
    if (outlineWay == OutlineWay::NotChosen) {
        outlineWay = HasPolygonModeExtension() ? OutlineWay::Extension : OutlineWay::Lines;
    }
    return outlineWay;
}

GLenum BindingQueryFor(GLenum target)
{
    return target == GL_ELEMENT_ARRAY_BUFFER ? GL_ELEMENT_ARRAY_BUFFER_BINDING
                                             : GL_ARRAY_BUFFER_BINDING;
}

GLuint BoundBuffer(GLenum target)
{
    GLint name = 0;
    glGetIntegerv(BindingQueryFor(target), &name);
    return static_cast<GLuint>(name);
}

Mapping* MappingFor(GLenum target)
{
    if (target == GL_ARRAY_BUFFER) {
        return &arrayMapping;
    }
    return target == GL_ELEMENT_ARRAY_BUFFER ? &elementMapping : nullptr;
}

template <typename T>
void KeepAs(std::unordered_map<GLuint, std::vector<T>>& kept, GLuint buffer, const void* data,
            GLsizeiptr bytes)
{
    std::vector<T>& copy = kept[buffer];
    copy.resize(static_cast<std::size_t>(bytes) / sizeof(T));
    std::memcpy(copy.data(), data, copy.size() * sizeof(T));
}

void KeepContents(GLenum target, GLuint buffer, const void* data, GLsizeiptr bytes)
{
    if (ChosenOutlineWay() != OutlineWay::Lines || buffer == 0 || data == nullptr) {
        return;
    }
    if (target == GL_ARRAY_BUFFER) {
        KeepAs(keptVertices, buffer, data, bytes);
    } else if (target == GL_ELEMENT_ARRAY_BUFFER) {
        KeepAs(keptElements, buffer, data, bytes);
    }
}

template <typename T>
const std::vector<T>* Kept(const std::unordered_map<GLuint, std::vector<T>>& kept, GLuint buffer)
{
    auto found = kept.find(buffer);
    return found == kept.end() ? nullptr : &found->second;
}

// The edges of the triangles about to be drawn, from the kept copies of the
// bound element buffer and of the buffer that feeds positions.
void DrawOutlinesAsLines(GLenum mode, GLsizei count, std::uintptr_t byteOffset)
{
    const GLuint elementBuffer = BoundBuffer(GL_ELEMENT_ARRAY_BUFFER);
    int source[3] = {0, 0, 0};
    PositionSource(kPositionLoc, source);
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

}  // namespace

void* MapBufferForFill(GLenum target)
{
    Mapping* mapping = MappingFor(target);
    GLint bytes = 0;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &bytes);
    void* data =
        glMapBufferRange(target, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    if (mapping != nullptr) {
        *mapping = Mapping{BoundBuffer(target), data, bytes};
    }
    return data;
}

bool UnmapFilledBuffer(GLenum target)
{
    Mapping* mapping = MappingFor(target);
    if (mapping != nullptr && mapping->data != nullptr) {
        KeepContents(target, mapping->buffer, mapping->data, mapping->bytes);
        *mapping = Mapping{};
    }
    return glUnmapBuffer(target) == GL_TRUE;
}

void SendBufferData(GLenum target, GLsizeiptr bytes, const void* data)
{
    glBufferData(target, bytes, data, GL_STATIC_DRAW);
    KeepContents(target, BoundBuffer(target), data, bytes);
}

void SetPolygonOutlines(bool outlines)
{
    outlinesOn = outlines;
    if (ChosenOutlineWay() == OutlineWay::Extension) {
        PolygonModeThroughExtension(outlines ? 1 : 0);
    }
}

void NoteModelview(const float columns[16])
{
    std::memcpy(modelview, columns, sizeof modelview);
}

void DrawTriangleElements(GLenum mode, GLsizei count, std::uintptr_t byteOffset)
{
    if (outlinesOn && ChosenOutlineWay() == OutlineWay::Lines) {
        DrawOutlinesAsLines(mode, count, byteOffset);
        return;
    }
    glDrawElements(mode, count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(byteOffset));
}
