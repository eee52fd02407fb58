// Offscreen scene pictures with a borrowed program pair.
#include "app/lessons/LessonPictures.h"

#include <GL/glew.h>

#include <cstdlib>
#include <string>

#include "app/AppState.h"
#include "app/ProgramState.h"
#include "app/Scene.h"
#include "app/params/Parameters.h"
#include "app/programs/BorrowedPrograms.h"

namespace {

// A colour and depth target of the viewport's size, bound for drawing and
// reading while it lives.
class OffscreenTarget {
public:
    // Draw and read framebuffers can be bound separately, so both bindings are saved before
    // GL_FRAMEBUFFER replaces the two at once.
    OffscreenTarget(int width, int height)
    {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(2, renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  renderbuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  renderbuffers[1]);
        // The caller must test this before drawing; the target stays bound even when it is
        // incomplete.
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // The old bindings return first, so the framebuffer is no longer bound when it is deleted.
    ~OffscreenTarget()
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousDraw));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
        glDeleteRenderbuffers(2, renderbuffers);
        glDeleteFramebuffers(1, &framebuffer);
    }
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool complete = false;

private:
    GLint previousDraw = 0;
    GLint previousRead = 0;
    GLuint framebuffer = 0;
    GLuint renderbuffers[2] = {0, 0};
};

}  // namespace

ScenePicture DrawScenePicture(const LessonProgramPair& pair, bool gouraud)
{
    ScenePicture picture;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A viewport without area gives an empty picture before anything has been changed.
    if (viewport[2] <= 0 || viewport[3] <= 0) {
        return picture;
    }
    const bool wasGouraud = gouraudSelected;
    // The picture is of this moment: the frame's animation step is undone.
    const double phase = orbitPhase;
    std::string reason;
    // The view is chosen through the parameter table, and the value saved above goes back the same
    // way at the end.
    SetParameter("shading.gouraud", ParamValue::Flag(gouraud), reason);
    {
        // This scope decides the order of the clean-up: `borrowed` ends first, then `target` puts
        // the framebuffers back, and only then are the phase, viewport and parameter restored.
        OffscreenTarget target(viewport[2], viewport[3]);
        BorrowedPrograms borrowed(pair);
        if (target.complete) {
            glViewport(0, 0, viewport[2], viewport[3]);
            // The table's marked changes first, so the projection sent
            // below is the one they make.
            ApplyMarkedSceneChanges();
            // Both programs of the pair get the projection, whichever of them draws this view.
            SendProjection(pair.gouraudProgram, pair.gouraud.projectionMatrixLoc);
            SendProjection(pair.phongProgram, pair.phong.projectionMatrixLoc);
            SelectActiveModelviewLoc();
            DrawSceneFrame();
            picture.width = viewport[2];
            picture.height = viewport[3];
            // The cast makes the product a size_t from the first factor on, so it is not limited
            // to the range of int. At 4 bytes a pixel, 1920 by 1080 takes 8294400 bytes.
            picture.rgba.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
            // Rows must follow each other without padding, as the buffer is sized. With an
            // alignment of 8, a row of 3 pixels would grow from 12 to 16 bytes and the read would
            // run past the end.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE,
                         picture.rgba.data());
        }
    }
    // Drawing the frame may have advanced the animation; with the phase put back, the next picture
    // shows the same moment and can be compared with this one.
    orbitPhase = phase;
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    SetParameter("shading.gouraud", ParamValue::Flag(wasGouraud), reason);
    return picture;
}

long CountDifferingPixels(const ScenePicture& a, const ScenePicture& b)
{
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) {
        // Counts the pixels of both pictures: an empty one against one of 4 by 4 gives 16. Two
        // empty pictures have equal sizes and give 0 below.
        return static_cast<long>(a.width) * a.height + static_cast<long>(b.width) * b.height;
    }
    long differing = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        // Red, green and blue only; alpha is not compared.
        for (std::size_t c = 0; c < 3; c++) {
            // The bytes are promoted to int before the subtraction, so it can go below zero. With
            // a tolerance of 2, 10 against 12 still agrees and 10 against 13 differs.
            if (std::abs(a.rgba[i + c] - b.rgba[i + c]) > kLessonChannelTolerance) {
                differing++;
                // One channel is enough, and leaving the loop here keeps a pixel from being
                // counted more than once.
                break;
            }
        }
    }
    return differing;
}
