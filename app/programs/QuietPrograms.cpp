// Quiet builds of a program pair from a shader file's text.
#include "app/programs/QuietPrograms.h"

#include <GL/glew.h>

#include <vector>

#include "app/programs/ShaderTextBlocks.h"
#include "lighting/LightingProgramBuild.h"
#include "shadermgr/GlslPlatform.h"

namespace {

// The demo's block lists and binding points (lighting/LightingProgramBuild.cpp).
const char* const kGouraudVertex[] = {"vertexShader_PhongGouraud", "calcPhongLighting"};
// The main shader comes first and the shared blocks follow. calcPhongLighting is joined to the
// vertex shader for Gouraud and to the fragment shader for Phong, so one lighting text serves both
// ways of shading.
const char* const kGouraudFragment[] = {"fragmentShader_PhongGouraud", "applyTextureMap"};
const char* const kPhongVertex[] = {"vertexShader_PhongPhong"};
const char* const kPhongFragment[] = {"fragmentShader_PhongPhong", "calcPhongLighting",
                                      "applyTextureMap"};
// A block's index may differ between the two programs; the binding point is what both share with
// the demo's uniform buffer.
constexpr GLuint kGlobalBindingPoint = 0;
constexpr GLuint kLightArrayBindingPoint = 1;

// Hands the named blocks to GL as one shader, in the order of `names`. Returns 0 with `failure`
// set when a block is missing or the joined text does not compile; otherwise the caller owns the
// shader.
GLuint CompileBlocks(const std::string& fileText, GLenum type, const char* const* names, int count,
                     std::string& failure)
{
    std::vector<std::string> texts(static_cast<std::size_t>(count));
    // Both vectors have their full size before the loop, so no string in them moves while
    // `sources` gathers pointers for glShaderSource.
    std::vector<std::string> storage(static_cast<std::size_t>(count));
    std::vector<const char*> sources;
    for (int i = 0; i < count; i++) {
        std::string text;
        if (!BlockText(fileText, names[i], text)) {
            failure = std::string("no block ") + names[i];
            return 0;
        }
        texts[i] = text;
        sources.push_back(BlockTextForPlatform(texts[i], i == 0, storage[i]).c_str());
    }
    // The shader is created only after every block was found, so the early return above has
    // nothing to delete. The null lengths tell GL that each string ends at its zero byte.
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, count, sources.data(), nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        failure = std::string("block ") + names[0] + " and the blocks after it do not compile";
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Compiles both stages and links them. Each failing path deletes what was made before it, so a
// result of 0 leaves no GL object; otherwise the caller owns the program.
GLuint LinkFromText(const std::string& fileText, const char* const* vertex, int numVertex,
                    const char* const* fragment, int numFragment, std::string& failure)
{
    const GLuint vs = CompileBlocks(fileText, GL_VERTEX_SHADER, vertex, numVertex, failure);
    if (vs == 0) {
        return 0;
    }
    const GLuint fs = CompileBlocks(fileText, GL_FRAGMENT_SHADER, fragment, numFragment, failure);
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);  // freed with the program
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        failure = std::string("the program of ") + vertex[0] + " does not link";
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// `expected[i]` must belong to `names[i]`: the two arrays are compared entry by entry.
bool OffsetsMatch(GLuint program, const char* const* names, int count, const int* expected)
{
    std::vector<GLuint> indices(static_cast<std::size_t>(count));
    glGetUniformIndices(program, count, names, indices.data());
    for (int i = 0; i < count; i++) {
        // GL gives this index for a name that is no active uniform of the program, and it must not
        // go into the offset query below.
        if (indices[i] == GL_INVALID_INDEX) {
            return false;
        }
        GLint offset = -1;
        glGetActiveUniformsiv(program, 1, &indices[i], GL_UNIFORM_OFFSET, &offset);
        if (offset != expected[i]) {
            return false;
        }
    }
    return true;
}

// The blocks' sizes and every member's offset as the demo's buffer has them.
bool LaidOutAsBuffer(GLuint program, const PhongProgramLocations& locations)
{
    // Equal sizes alone prove too little: two members of the same size that changed places keep
    // the block's size but would read each other's data. So the offsets are compared as well,
    // after the cheaper size checks.
    const UniformLayout& layout = PhongPrograms.layout;
    if (locations.phGlobalIndex == GL_INVALID_INDEX ||
        locations.phLightArrayIndex == GL_INVALID_INDEX) {
        return false;
    }
    GLint globalSize = 0;
    GLint lightSize = 0;
    glGetActiveUniformBlockiv(program, locations.phGlobalIndex, GL_UNIFORM_BLOCK_DATA_SIZE,
                              &globalSize);
    glGetActiveUniformBlockiv(program, locations.phLightArrayIndex, GL_UNIFORM_BLOCK_DATA_SIZE,
                              &lightSize);
    return globalSize == layout.globalBlockSize && lightSize == layout.lightArraySize &&
           OffsetsMatch(program, GlobalMemberNames(), phNumGlobalMembers, layout.globalOffsets) &&
           OffsetsMatch(program, LightMemberNames(), phNumLightMembers, layout.lightOffsets);
}

PhongProgramLocations LocateAndBind(GLuint program)
{
    // A uniform the program does not use gets location -1. A missing block keeps its invalid index
    // and is left unbound here; LaidOutAsBuffer then rejects the program.
    PhongProgramLocations locations;
    locations.projectionMatrixLoc = glGetUniformLocation(program, "projectionMatrix");
    locations.modelviewMatrixLoc = glGetUniformLocation(program, "modelviewMatrix");
    locations.applyTextureLoc = glGetUniformLocation(program, "applyTexture");
    locations.phGlobalIndex = glGetUniformBlockIndex(program, "phGlobal");
    locations.phLightArrayIndex = glGetUniformBlockIndex(program, "phLightArray");
    if (locations.phGlobalIndex != GL_INVALID_INDEX) {
        glUniformBlockBinding(program, locations.phGlobalIndex, kGlobalBindingPoint);
    }
    if (locations.phLightArrayIndex != GL_INVALID_INDEX) {
        glUniformBlockBinding(program, locations.phLightArrayIndex, kLightArrayBindingPoint);
    }
    return locations;
}

// Untextured, as the demo draws; the current program is put back.
void SetNoTexture(GLuint program, GLint applyTextureLoc)
{
    // glUniform1i writes to the current program only, so `program` has to be made current for a
    // moment.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    glUseProgram(program);
    if (applyTextureLoc >= 0) {
        glUniform1i(applyTextureLoc, 0);
    }
    glUseProgram(static_cast<GLuint>(current));
}

}  // namespace

bool BuildLessonPrograms(const std::string& fileText, LessonProgramPair& pair, std::string& failure)
{
    // The reset forgets any program names the pair held, so a pair that still owns programs must
    // go through DeleteLessonPrograms first.
    pair = LessonProgramPair();
    // Set before anything is built, so that DeleteLessonPrograms also frees a half-finished pair.
    pair.owned = true;
    pair.gouraudProgram = LinkFromText(fileText, kGouraudVertex, 2, kGouraudFragment, 2, failure);
    if (pair.gouraudProgram != 0) {
        pair.phongProgram = LinkFromText(fileText, kPhongVertex, 1, kPhongFragment, 3, failure);
    }
    // One test covers both builds: when the Gouraud program fails, the Phong build is skipped and
    // its name stays 0.
    if (pair.phongProgram == 0) {
        DeleteLessonPrograms(pair);
        return false;
    }
    // The locations come before the layout check, which needs their block indices.
    pair.gouraud = LocateAndBind(pair.gouraudProgram);
    pair.phong = LocateAndBind(pair.phongProgram);
    if (!LaidOutAsBuffer(pair.gouraudProgram, pair.gouraud) ||
        !LaidOutAsBuffer(pair.phongProgram, pair.phong)) {
        failure = "the uniform blocks are laid out otherwise than the demo's uniform buffer";
        DeleteLessonPrograms(pair);
        return false;
    }
    SetNoTexture(pair.gouraudProgram, pair.gouraud.applyTextureLoc);
    SetNoTexture(pair.phongProgram, pair.phong.applyTextureLoc);
    return true;
}

// Deletes the programs of an owned pair only; a borrowed pair is merely forgotten. The reset at
// the end clears `owned` too, so a second call deletes nothing.
void DeleteLessonPrograms(LessonProgramPair& pair)
{
    if (pair.owned) {
        if (pair.gouraudProgram != 0) {
            glDeleteProgram(pair.gouraudProgram);
        }
        if (pair.phongProgram != 0) {
            glDeleteProgram(pair.phongProgram);
        }
    }
    pair = LessonProgramPair();
}

// `owned` stays false, so DeleteLessonPrograms leaves the demo's programs alone. The pair holds
// copies of the names and locations, and does not follow later changes to PhongPrograms.
LessonProgramPair DemoLessonPrograms()
{
    LessonProgramPair pair;
    pair.gouraudProgram = PhongPrograms.gouraudProgram;
    pair.phongProgram = PhongPrograms.phongProgram;
    pair.gouraud = PhongPrograms.gouraud;
    pair.phong = PhongPrograms.phong;
    return pair;
}
