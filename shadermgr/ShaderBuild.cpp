// CheckCompiledShader and LinkShaderProgram: the compile check and program
// link under GlShaderMgr. Their messages are printf lines on standard
// output; an info log is printed only up to the length GL says it wrote.
#include "shadermgr/ShaderBuild.h"

#include <GL/glew.h>

#include <cassert>
#include <cstdio>
#include <vector>

#include "shadermgr/RegistryReload.h"

namespace {

// GL reports the log length with its terminating NUL. The buffer has one
// byte more than that and is terminated at the length GL returned, so the
// printed text never reaches past what GL wrote, even if a driver reports
// 0 or writes no terminator. A length of 0 gives an empty log.
template <typename GetLength, typename GetLog>
std::vector<char> FetchInfoLog(GLuint object, GetLength getLength, GetLog getLog)
{
    GLint reported = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &reported);
    if (reported < 0) {
        reported = 0;
    }
    std::vector<char> log(static_cast<size_t>(reported) + 1, '\0');
    if (reported > 0) {
        GLsizei written = 0;
        getLog(object, reported, &written, log.data());
        if (written < 0 || written > reported) {
            written = 0;
        }
        log[static_cast<size_t>(written)] = '\0';
    }
    return log;
}

void PrintLine(const char* text)
{
    fflush(stderr);
    fputs(text, stdout);
    fflush(stdout);
}

bool IsCompiledShader(GLuint shader)
{
    if (!glIsShader(shader)) {
        return false;
    }
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    return compiled != GL_FALSE;
}

// Every check comes before any GL object is made, so a list that fails
// creates nothing.
bool CheckShaderList(int numShaders, const unsigned int* shaders)
{
    std::vector<GLint> typesSeen;
    for (int i = 0; i < numShaders; i++) {
        if (!IsCompiledShader(shaders[i])) {
            PrintLine("ERROR: Shader is not valid or did not compile. \n");
            return false;
        }
        GLint type = 0;
        glGetShaderiv(shaders[i], GL_SHADER_TYPE, &type);
        for (GLint seen : typesSeen) {
            if (seen == type) {
                PrintLine("ERROR: Cannot link with two shaders of the same type!\n");
                return false;
            }
        }
        typesSeen.push_back(type);
    }
    return true;
}

}  // namespace

unsigned int CheckCompiledShader(unsigned int shader)
{
    if (!glIsShader(shader)) {
        PrintLine("ERROR: Not a shader! Possibly an allocation error.\n");
        return 0;
    }
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_FALSE) {
        return shader;
    }
    std::vector<char> log = FetchInfoLog(
        shader, [](GLuint s, GLenum p, GLint* v) { glGetShaderiv(s, p, v); },
        [](GLuint s, GLsizei n, GLsizei* w, GLchar* l) { glGetShaderInfoLog(s, n, w, l); });
    fflush(stderr);
    printf("ERROR::Shader compilation failed!\n%s\n", log.data());
    fflush(stdout);
    return 0;
}

unsigned int LinkShaderProgram(int numShaders, const unsigned int* shaders)
{
    assert(numShaders <= 0 || shaders != nullptr);
    if (!CheckShaderList(numShaders, shaders)) {
        return 0;
    }
    GLuint program = glCreateProgram();
    GlShaderMgr::NoteCreatedProgram(program);
    for (int i = 0; i < numShaders; i++) {
        glAttachShader(program, shaders[i]);
    }
    glLinkProgram(program);
    if (!glIsProgram(program)) {
        PrintLine("ERROR: Not a shader program! Possibly an allocation error.\n");
        return 0;
    }
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE) {
        std::vector<char> log = FetchInfoLog(
            program, [](GLuint p, GLenum n, GLint* v) { glGetProgramiv(p, n, v); },
            [](GLuint p, GLsizei n, GLsizei* w, GLchar* l) { glGetProgramInfoLog(p, n, w, l); });
        fflush(stderr);
        printf("ERROR: Shader program link failed!\n%s\n", log.data());
        fflush(stdout);
        return 0;
    }
    return program;
}
