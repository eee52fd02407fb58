// CheckCompiledShader and LinkShaderProgram: the compile check and program
// link under GlShaderMgr. Their messages are records printed on standard
// output; an info log is printed only up to the length GL says it wrote.
#include "shadermgr/ShaderBuild.h"

#include <GL/glew.h>

#include <cassert>
#include <string>
#include <utility>
#include <vector>

#include "shadermgr/BuildConsole.h"
#include "shadermgr/DriverLogLines.h"

const char* const kCompileFailedHeadline = "ERROR::Shader compilation failed!";
const char* const kLinkFailedHeadline = "ERROR: Shader program link failed!";
const char* const kNotAShaderMessage = "ERROR: Not a shader! Possibly an allocation error.";

namespace {

using GlShaderMgr::Diagnostics;

// GL reports the log length with its terminating NUL. The buffer has one
// byte more than that and is terminated at the length GL returned, so the
// printed text never reaches past what GL wrote, even if a driver reports
// 0 or writes no terminator. A length of 0 gives an empty log.
template <typename GetLength, typename GetLog>
std::string FetchInfoLog(GLuint object, GetLength getLength, GetLog getLog)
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
    // Up to the first NUL, as the log is printed.
    return std::string(log.data());
}

// Prints a line of LinkShaderProgram (`text` without its line end) as a
// link record; `summary` for a line that only follows from an error
// recorded before it.
void ReportLinkMessage(const std::string& text, Diagnostics& diagnostics, bool summary = false)
{
    GlShaderMgr::Diagnostic record;
    record.stage = GlShaderMgr::BuildStage::link;
    record.message = text;
    record.stream = GlShaderMgr::ConsoleStream::standardOutput;
    record.summary = summary;
    GlShaderMgr::ReportRecord(diagnostics, record, text + "\n");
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
bool CheckShaderList(int numShaders, const unsigned int* shaders, Diagnostics& diagnostics)
{
    std::vector<GLint> typesSeen;
    for (int i = 0; i < numShaders; i++) {
        if (!IsCompiledShader(shaders[i])) {
            // The compile, or the missing block, was reported as it failed.
            ReportLinkMessage("ERROR: Shader is not valid or did not compile. ", diagnostics, true);
            return false;
        }
        GLint type = 0;
        glGetShaderiv(shaders[i], GL_SHADER_TYPE, &type);
        for (GLint seen : typesSeen) {
            if (seen == type) {
                ReportLinkMessage("ERROR: Cannot link with two shaders of the same type!",
                                  diagnostics);
                return false;
            }
        }
        typesSeen.push_back(type);
    }
    return true;
}

}  // namespace

ShaderCheck CheckShaderCompile(unsigned int shader, std::string& log)
{
    log.clear();
    if (!glIsShader(shader)) {
        return ShaderCheck::notAShader;
    }
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_FALSE) {
        return ShaderCheck::compiled;
    }
    log = FetchInfoLog(
        shader, [](GLuint s, GLenum p, GLint* v) { glGetShaderiv(s, p, v); },
        [](GLuint s, GLsizei n, GLsizei* w, GLchar* l) { glGetShaderInfoLog(s, n, w, l); });
    return ShaderCheck::failed;
}

unsigned int CheckCompiledShader(unsigned int shader)
{
    std::string log;
    const ShaderCheck check = CheckShaderCompile(shader, log);
    Diagnostics discarded;
    if (check == ShaderCheck::notAShader) {
        GlShaderMgr::Diagnostic record;
        record.stage = GlShaderMgr::BuildStage::compile;
        record.message = kNotAShaderMessage;
        record.stream = GlShaderMgr::ConsoleStream::standardOutput;
        GlShaderMgr::ReportRecord(discarded, record, std::string(kNotAShaderMessage) + "\n");
    } else if (check == ShaderCheck::failed) {
        GlShaderMgr::DriverLog driverLog;
        driverLog.text = log;
        GlShaderMgr::ReportDriverLog(std::move(driverLog), {}, kCompileFailedHeadline, discarded);
    }
    return check == ShaderCheck::compiled ? shader : 0;
}

unsigned int LinkShaderProgram(int numShaders, const unsigned int* shaders)
{
    Diagnostics discarded;
    const LinkedProgram linked = LinkShaderProgram(numShaders, shaders, discarded);
    return linked.linked ? linked.program : 0;
}

LinkedProgram LinkShaderProgram(int numShaders, const unsigned int* shaders,
                                Diagnostics& diagnostics)
{
    assert(numShaders <= 0 || shaders != nullptr);
    LinkedProgram result;
    if (!CheckShaderList(numShaders, shaders, diagnostics)) {
        return result;
    }
    result.program = glCreateProgram();
    for (int i = 0; i < numShaders; i++) {
        glAttachShader(result.program, shaders[i]);
    }
    glLinkProgram(result.program);
    if (!glIsProgram(result.program)) {
        ReportLinkMessage("ERROR: Not a shader program! Possibly an allocation error.",
                          diagnostics);
        return result;
    }
    GLint linked = GL_FALSE;
    glGetProgramiv(result.program, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE) {
        GlShaderMgr::DriverLog log;
        log.stage = GlShaderMgr::BuildStage::link;
        log.text = FetchInfoLog(
            result.program, [](GLuint p, GLenum n, GLint* v) { glGetProgramiv(p, n, v); },
            [](GLuint p, GLsizei n, GLsizei* w, GLchar* l) { glGetProgramInfoLog(p, n, w, l); });
        GlShaderMgr::ReportDriverLog(std::move(log), {}, kLinkFailedHeadline, diagnostics);
        return result;
    }
    result.linked = true;
    return result;
}
