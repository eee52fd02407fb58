// GL error names and the error check run after GL work.
#include "app/GlErrors.h"

#include <GL/glew.h>

#include <cstdio>

namespace {

struct GlErrorRow {
    const char* text;
    unsigned int code;
};

// Row 0 stands for every code that is not listed.
const GlErrorRow glErrorNames[8] = {
    {"Unknown OpenGL error", 0},
    {"GL_INVALID_ENUM", 0x0500},
    {"GL_INVALID_VALUE", 0x0501},
    {"GL_INVALID_OPERATION", 0x0502},
    {"GL_INVALID_FRAMEBUFFER_OPERATION", 0x0506},
    {"GL_OUT_OF_MEMORY", 0x0505},
    {"GL_STACK_UNDERFLOW", 0x0504},
    {"GL_STACK_OVERFLOW", 0x0503},
};

}  // namespace

const char* GlErrorName(unsigned int errorCode)
{
    for (int row = 1; row < 8; row++) {
        if (glErrorNames[row].code == errorCode) {
            return glErrorNames[row].text;
        }
    }
    return glErrorNames[0].text;
}

bool ReportGlErrors()
{
    int count = 0;
    for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError()) {
        printf("OpenGL ERROR: %s.\n", GlErrorName(err));
        count++;
    }
    return count > 0;
}

void OnGlfwError(int /*errorCode*/, const char* description)
{
    fputs(description, stderr);
}
