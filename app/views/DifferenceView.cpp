// The difference frame draws the scene twice into one offscreen target of
// its own (kept between frames, remade on a resize), reads both pictures
// back, and makes the heat map and the count in one pass over them; the
// heat map reaches the drawing buffer by a framebuffer blit, so no shader
// of the view's own is needed.
#include "app/views/DifferenceView.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/AppState.h"
#include "app/ProgramState.h"
#include "app/Scene.h"
#include "app/programs/BorrowedPrograms.h"
#include "json/JsonText.h"
#include "lighting/PhongPrograms.h"

namespace {

// `complete` is true only when both framebuffers passed their check at this width and height. The
// scene's colour can be a renderbuffer since it is only read back; the heat needs a texture to be
// uploaded into.
struct Targets {
    int width = 0;
    int height = 0;
    GLuint sceneFramebuffer = 0;
    GLuint sceneRenderbuffers[2] = {0, 0};  // colour, depth
    GLuint heatFramebuffer = 0;
    GLuint heatTexture = 0;
    bool complete = false;
};
Targets targets;

// Kept after the frame so that LearnerColourAt can answer later. A width and height of 0 mean that
// there is no picture, even if the vectors still hold bytes of an older one.
struct Pictures {
    std::vector<unsigned char> learner;  // rows bottom to top, RGBA
    std::vector<unsigned char> reference;
    std::vector<unsigned char> heat;
    int width = 0;
    int height = 0;
};
Pictures pictures;
DifferenceCount lastCount;

// GL skips names that are 0. The reset makes the next EnsureTargets build afresh and not delete
// these names again.
void DeleteTargets()
{
    glDeleteFramebuffers(1, &targets.sceneFramebuffer);
    glDeleteRenderbuffers(2, targets.sceneRenderbuffers);
    glDeleteFramebuffers(1, &targets.heatFramebuffer);
    glDeleteTextures(1, &targets.heatTexture);
    targets = Targets();
}

// Returns whether targets of exactly this size are ready. After a build framebuffer 0 is bound,
// while a reuse leaves the binding alone, so the caller binds the one it needs.
bool EnsureTargets(int width, int height)
{
    if (targets.complete && targets.width == width && targets.height == height) {
        return true;
    }
    // A non-zero name also marks an earlier attempt that stayed incomplete: its objects are
    // deleted before the next try.
    if (targets.sceneFramebuffer != 0) {
        DeleteTargets();
    }
    targets.width = width;
    targets.height = height;
    glGenRenderbuffers(2, targets.sceneRenderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, targets.sceneRenderbuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, targets.sceneRenderbuffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &targets.sceneFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, targets.sceneFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              targets.sceneRenderbuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              targets.sceneRenderbuffers[1]);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    glGenTextures(1, &targets.heatTexture);
    glBindTexture(GL_TEXTURE_2D, targets.heatTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &targets.heatFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, targets.heatFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targets.heatTexture,
                           0);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    targets.complete = complete;
    return complete;
}

// Draws into the framebuffer the caller has bound and reads it back from its origin. The read
// waits for GL to finish the drawing, so the same target can take the second picture afterwards.
void DrawInto(std::vector<unsigned char>& rgba, int width, int height)
{
    DrawSelectedProgramFrame();
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // Rows must follow each other without padding, as the indexing by width * 4 expects; an
    // alignment of 8 would pad rows of odd width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

// The heat of every largest difference, made once: the pass over the
// pictures then looks each pixel's heat up.
struct HeatTable {
    // A difference of two bytes lies in 0..255, so 256 entries cover every index. HeatOf fills
    // three channels and the opaque alpha is added here.
    unsigned char rgba[256][4];
    HeatTable()
    {
        for (int d = 0; d < 256; d++) {
            HeatOf(d, rgba[d]);
            rgba[d][3] = 255;
        }
    }
};

// The heat map of the two pictures and the count of differing pixels.
long CompareAndHeat()
{
    static const HeatTable table;
    const unsigned char* a = pictures.learner.data();
    const unsigned char* b = pictures.reference.data();
    // Both pictures were read at the same size, so the learner's size bounds all three buffers.
    const std::size_t size = pictures.learner.size();
    pictures.heat.resize(size);
    unsigned char* heat = pictures.heat.data();
    long differing = 0;
    for (std::size_t i = 0; i < size; i += 4) {
        // The bytes are widened to int before the subtraction, so a negative difference survives
        // until abs. Alpha is not compared.
        const int largest = std::max(
            {std::abs(a[i] - b[i]), std::abs(a[i + 1] - b[i + 1]), std::abs(a[i + 2] - b[i + 2])});
        // A difference of 2 is not counted and one of 3 is, yet both show in the heat map, which
        // has no threshold.
        differing += largest > kDifferenceTolerance ? 1 : 0;
        std::copy(table.rgba[largest], table.rgba[largest] + 4, heat + i);
    }
    return differing;
}

void ClearDrawingBuffer()
{
    const float clearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float clearDepth = 1.0f;
    glClearBufferfv(GL_COLOR, 0, clearColor);
    glClearBufferfv(GL_DEPTH, 0, &clearDepth);
}

// Expects pictures.heat to be filled at the size of the heat texture. Source and destination
// rectangles are equally large, so the blit copies pixel to pixel, and both run bottom to top, so
// nothing is flipped.
void ShowHeat(const GLint viewport[4])
{
    const int width = pictures.width;
    const int height = pictures.height;
    glBindTexture(GL_TEXTURE_2D, targets.heatTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                    pictures.heat.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.heatFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, viewport[0], viewport[1], viewport[0] + width,
                      viewport[1] + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

// Three ramps in a row, red, then green, then blue, lead from black through red and yellow to
// white. A difference of 1 gives heat 24 and (24, 0, 0); 12 gives 288 and (255, 33, 0); 32 gives
// 768, capped at 765, and (255, 255, 255).
void HeatOf(int largestDifference, unsigned char rgb[3])
{
    const int heat = std::min(255 * 3, largestDifference * kDifferenceGain * 3);
    rgb[0] = static_cast<unsigned char>(std::clamp(heat, 0, 255));
    rgb[1] = static_cast<unsigned char>(std::clamp(heat - 255, 0, 255));
    rgb[2] = static_cast<unsigned char>(std::clamp(heat - 510, 0, 255));
}

void DrawDifferenceFrame()
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2];
    const int height = viewport[3];
    const LessonProgramPair* reference = EnsureReferencePrograms();
    lastCount.reference = ReferenceProgramsState();
    // The tests run left to right, so no targets are made without a reference or for an empty
    // viewport.
    if (reference == nullptr || width <= 0 || height <= 0 || !EnsureTargets(width, height)) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ClearDrawingBuffer();
        lastCount.pixels = 0;
        lastCount.total = 0;
        // Makes LearnerColourAt answer false until a difference frame succeeds again.
        pictures.width = 0;
        pictures.height = 0;
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, targets.sceneFramebuffer);
    // The offscreen target starts at its own origin wherever the viewport lies in the drawing
    // buffer; the viewport is put back after both pictures.
    glViewport(0, 0, width, height);
    const double phase = orbitPhase;
    DrawInto(pictures.learner, width, height);
    const double advanced = orbitPhase;
    // Drawing a frame moves the phase on, so it is wound back for the second picture; otherwise
    // moved objects would show up as differences.
    orbitPhase = phase;
    {
        // The inner scope ends the borrowing before the frame goes on, so PhongPrograms names the
        // learner's programs again when one is made current at the end.
        BorrowedPrograms borrowed(*reference);
        DrawInto(pictures.reference, width, height);
    }
    // Two pictures were drawn, but the animation advances by one frame's step.
    orbitPhase = advanced;
    pictures.width = width;
    pictures.height = height;
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);

    // CompareAndHeat fills the heat that ShowHeat uploads, so their order matters.
    lastCount.pixels = CompareAndHeat();
    lastCount.total = static_cast<long>(width) * height;
    ShowHeat(viewport);
    glUseProgram(gouraudSelected ? PhongPrograms.gouraudProgram : PhongPrograms.phongProgram);
}

// The pixel numbers are those of the last frame, but the reference's state is asked for anew, as
// it may have changed since.
DifferenceCount LastDifferenceCount()
{
    DifferenceCount count = lastCount;
    count.reference = ReferenceProgramsState();
    return count;
}

std::string DifferenceJsonText()
{
    const DifferenceCount count = LastDifferenceCount();
    // Before the first compared frame the total is 0, and the share is then given as 0 instead of
    // dividing by it.
    const double share = count.total > 0
                             ? static_cast<double>(count.pixels) / static_cast<double>(count.total)
                             : 0.0;
    const Json out{{"pixels", count.pixels},
                   {"share", share},
                   {"total", count.total},
                   {"reference", ReferenceStateName(count.reference)}};
    return JsonText(out);
}

bool LearnerColourAt(int x, int y, Vec3d& colour)
{
    if (x < 0 || y < 0 || x >= pictures.width || y >= pictures.height) {
        return false;
    }
    // The stored rows run bottom to top while y counts from the top: in a picture 100 high, y = 0
    // reads row 99. At width 200 and x = 3 the pixel's bytes then start at (99 * 200 + 3) * 4 =
    // 79212.
    const std::size_t row = static_cast<std::size_t>(pictures.height - 1 - y);
    const std::size_t i = (row * static_cast<std::size_t>(pictures.width) + x) * 4;
    colour = Vec3d(pictures.learner[i] / 255.0, pictures.learner[i + 1] / 255.0,
                   pictures.learner[i + 2] / 255.0);
    return true;
}
