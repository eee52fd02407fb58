// The picking pass reuses the scene's own draw functions: with the
// picking program current and its model-view location standing in for
// the lighting program's, every draw sends its matrix and material where
// the picking program reads them, so the pass sees exactly the geometry,
// transforms, culling and polygon mode of the frame. The animation is held
// still for it, so the objects stand where the frame drew them. A group
// number set between the scene's draw calls says which draw made a pixel.
//
// The target is the viewport's size (so rasterisation, lines included, is
// the frame's own) with three RGBA32F colour attachments and a depth
// buffer; the scissor box limits the pass to the one pixel.
#include "app/views/ProbePick.h"

#include <GL/glew.h>

#include <cstdio>
#include <string>

#include "app/AppState.h"
#include "app/ProgramState.h"
#include "app/Scene.h"
#include "app/views/ViewsPlatform.h"
#include "lighting/PhongPrograms.h"

namespace {

// Position and normal as the Phong program computes them (the inverse
// transpose by cofactors), but a zero normal stays zero instead of NaN.
const char* const kPickVertexShader = R"(
layout(location = 0) in vec3 vertPosition;
layout(location = 1) in vec3 vertNormal;
layout(location = 5) in vec3 matDiffuse;
layout(location = 7) in float matSpecularExponent;
uniform mat4 projectionMatrix;
uniform mat4 modelviewMatrix;
out vec3 eyePosition;
out vec3 eyeNormal;
flat out vec4 material;
void main()
{
    vec4 eyePosition4 = modelviewMatrix * vec4(vertPosition, 1.0);
    gl_Position = projectionMatrix * eyePosition4;
    eyePosition = eyePosition4.xyz;
    mat3 m = mat3(modelviewMatrix);
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float detSign = sign(dot(m[0], cofactors[0]));
    vec3 n = cofactors * vertNormal;
    float len = length(n);
    eyeNormal = len > 0.0 ? detSign * (n / len) : vec3(0.0);
    material = vec4(matDiffuse, matSpecularExponent);
}
)";

const char* const kPickFragmentShader = R"(
in vec3 eyePosition;
in vec3 eyeNormal;
flat in vec4 material;
uniform float pickGroup;
layout(location = 0) out vec4 outPosition;
layout(location = 1) out vec4 outNormal;
layout(location = 2) out vec4 outMaterial;
void main()
{
    outPosition = vec4(eyePosition, pickGroup);
    outNormal = vec4(eyeNormal, 1.0);
    outMaterial = material;
}
)";

constexpr int kNumTargets = 3;

struct PickGl {
    GLuint program = 0;
    GLint projectionLoc = -1;
    GLint modelviewLoc = -1;
    GLint groupLoc = -1;
    bool programTried = false;
    GLuint framebuffer = 0;
    GLuint colors[kNumTargets] = {0, 0, 0};
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    bool complete = false;
};

PickGl pick;

GLuint CompileStage(GLenum type, const char* body)
{
    const std::string text = std::string(ViewShaderPrologue()) + body;
    const char* source = text.c_str();
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {0};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        fprintf(stderr, "Probe: the picking shader did not compile:\n%s\n", log);
        fflush(stderr);
    }
    return shader;
}

// Built once, at the first probe; a failure is reported once.
bool EnsurePickProgram()
{
    if (pick.programTried) {
        return pick.program != 0;
    }
    pick.programTried = true;
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, kPickVertexShader);
    const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, kPickFragmentShader);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteProgram(program);
        return false;
    }
    pick.program = program;
    pick.projectionLoc = glGetUniformLocation(program, "projectionMatrix");
    pick.modelviewLoc = glGetUniformLocation(program, "modelviewMatrix");
    pick.groupLoc = glGetUniformLocation(program, "pickGroup");
    return true;
}

void DeleteTarget()
{
    glDeleteFramebuffers(1, &pick.framebuffer);
    glDeleteTextures(kNumTargets, pick.colors);
    glDeleteRenderbuffers(1, &pick.depth);
    pick.framebuffer = 0;
    pick.depth = 0;
    for (GLuint& c : pick.colors) {
        c = 0;
    }
    pick.complete = false;
}

// The target for a viewport of width x height, made again when it changed.
bool EnsureTarget(int width, int height)
{
    if (pick.framebuffer != 0 && pick.width == width && pick.height == height) {
        return pick.complete;
    }
    DeleteTarget();
    pick.width = width;
    pick.height = height;
    glGenFramebuffers(1, &pick.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, pick.framebuffer);
    glGenTextures(kNumTargets, pick.colors);
    for (int i = 0; i < kNumTargets; i++) {
        glBindTexture(GL_TEXTURE_2D, pick.colors[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D,
                               pick.colors[i], 0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &pick.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, pick.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, pick.depth);
    pick.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return pick.complete;
}

void SetGroup(PickGroup group)
{
    glUniform1f(pick.groupLoc, static_cast<float>(group));
}

// The scene's draws, in the frame's order, with the animation held still.
void DrawPickedScene()
{
    float projection[16];
    projMatrix.ToFloatsByColumns(projection);
    glUniformMatrix4fv(pick.projectionLoc, 1, GL_FALSE, projection);
    activeModelviewLoc = pick.modelviewLoc;
    const bool animating = animationOn;
    animationOn = false;
    SetGroup(kPickFloor);
    DrawFloor();
    SetGroup(kPickWavySurface);
    DrawWavySurface();
    SetGroup(kPickAnimatedObjects);
    DrawAnimatedObjects();
    SetGroup(kPickLightMarkers);
    DrawLightMarkers();
    animationOn = animating;
    SelectActiveModelviewLoc();
}

void ReadTarget(int index, int x, int glY, float rgba[4])
{
    glReadBuffer(GL_COLOR_ATTACHMENT0 + index);
    glReadPixels(x, glY, 1, 1, GL_RGBA, GL_FLOAT, rgba);
}

}  // namespace

bool PickSurfaceAt(int x, int glY, PickedSurface& picked, const char*& problem)
{
    picked = PickedSurface();
    if (!FloatColorTargetsAvailable()) {
        problem = "this GL cannot draw into float colour targets";
        return false;
    }
    if (!EnsurePickProgram()) {
        problem = "the picking program did not build";
        return false;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (!EnsureTarget(viewport[2], viewport[3])) {
        problem = "the picking target is not complete";
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, pick.framebuffer);
    const GLenum buffers[kNumTargets] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1,
                                         GL_COLOR_ATTACHMENT2};
    glDrawBuffers(kNumTargets, buffers);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport[0] + x, viewport[1] + glY, 1, 1);
    const float zeros[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float farDepth = 1.0f;
    for (int i = 0; i < kNumTargets; i++) {
        glClearBufferfv(GL_COLOR, i, zeros);
    }
    glClearBufferfv(GL_DEPTH, 0, &farDepth);
    glUseProgram(pick.program);
    DrawPickedScene();

    float position[4];
    float normal[4];
    float material[4];
    ReadTarget(0, viewport[0] + x, viewport[1] + glY, position);
    ReadTarget(1, viewport[0] + x, viewport[1] + glY, normal);
    ReadTarget(2, viewport[0] + x, viewport[1] + glY, material);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glUseProgram(gouraudSelected ? PhongPrograms.gouraudProgram : PhongPrograms.phongProgram);

    const int group = static_cast<int>(position[3] + 0.5f);
    picked.group = group >= kPickFloor && group <= kPickLightMarkers ? static_cast<PickGroup>(group)
                                                                     : kPickNothing;
    picked.eyePosition = Vec3d(position[0], position[1], position[2]);
    picked.eyeNormal = Vec3d(normal[0], normal[1], normal[2]);
    picked.diffuse = Vec3d(material[0], material[1], material[2]);
    picked.specularExponent = material[3];
    return true;
}
