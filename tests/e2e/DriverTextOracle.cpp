// The demo's build of its lighting programs, redone in the test's own GL
// context to learn this driver's texts.
#include "tests/e2e/DriverTextOracle.h"

#include <GL/glew.h>

namespace {

// Asks GL for the log's length first, then fetches the text into a buffer of that size. The flag
// matters because shaders and programs have separate query calls.
std::string InfoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The extra zeroed char keeps the buffer terminated and non-empty even when GL reports length
    // 0, which then yields an empty string.
    std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    // Stops at the first NUL. GL's length counts the terminator, so copying the whole buffer would
    // put NULs into the expected text.
    return std::string(log.data());
}

}  // namespace

// Bad block lists are reported on `err` before any GL object exists; a driver's compile failure
// goes to `out`. A non-zero result belongs to the caller, who must delete it.
unsigned int ProgramOracle::Compile(const std::vector<std::string>& names)
{
    std::string kindWord;
    std::vector<std::string> pieces;
    for (const std::string& name : names) {
        const Block* block = FindBlock(registry, name);
        if (block == nullptr) {
            outcome.err += "GlShaderMgr::CompileShader: No shader with name '" + name + "'.\n";
            return 0;
        }
        // Every type word but "codeblock" sets the shader's kind, so a second such block fails
        // even if it repeats the first one's kind.
        if (block->typeWord != "codeblock") {
            if (!kindWord.empty()) {
                outcome.err +=
                    "GlShaderMgr::CompileShader: Found two code blocks specifying shader "
                    "type: should be exactly one!\n";
                return 0;
            }
            kindWord = block->typeWord;
        }
        pieces.push_back(block->text);
    }
    if (kindWord.empty()) {
        outcome.err +=
            "GlShaderMgr::CompileShader: No code block specifies the shader type. Unable to "
            "compile!\n";
        return 0;
    }
    const GLuint shader =
        glCreateShader(kindWord == "vertexshader" ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    std::vector<const GLchar*> texts;
    std::vector<GLint> lengths;
    // The pointers refer into `pieces`, which must stay unchanged until glShaderSource has copied
    // the text.
    for (const std::string& piece : pieces) {
        texts.push_back(piece.data());
        lengths.push_back(static_cast<GLint>(piece.size()));
    }
    glShaderSource(shader, static_cast<GLsizei>(pieces.size()), texts.data(), lengths.data());
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return shader;
    }
    outcome.out += "ERROR::Shader compilation failed!\n" + InfoLog(shader, false) + "\n";
    outcome.out += "   Above errors from compiling: ";
    // Two names give "vertexShader_PhongGouraud, calcPhongLighting.", in the order they were
    // passed.
    for (std::size_t i = 0; i < names.size(); i++) {
        outcome.out += (i == 0 ? "" : ", ") + names[i];
    }
    outcome.out += ".\n";
    glDeleteShader(shader);
    return 0;
}

// Takes Compile's results, where 0 means failure, and then reports without making a program. The
// shaders stay the caller's to delete.
bool ProgramOracle::Link(unsigned int vertex, unsigned int fragment)
{
    if (vertex == 0 || fragment == 0) {
        outcome.out += "ERROR: Shader is not valid or did not compile. \n";
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        outcome.out += "ERROR: Shader program link failed!\n" + InfoLog(program, true) + "\n";
    }
    // Deleted only after the status and log are read; this also detaches both shaders.
    glDeleteProgram(program);
    return ok == GL_TRUE;
}

BuildOutcome BuildBothPrograms(const std::vector<Block>& registry)
{
    BuildOutcome outcome;
    ProgramOracle oracle(registry, outcome);
    // Messages are appended in call order, so each pair is compiled in full, even if its first
    // shader fails, before its link.
    const GLuint gv = oracle.Compile({"vertexShader_PhongGouraud", "calcPhongLighting"});
    const GLuint gf = oracle.Compile({"fragmentShader_PhongGouraud", "applyTextureMap"});
    outcome.gouraud = oracle.Link(gv, gf);
    const GLuint pv = oracle.Compile({"vertexShader_PhongPhong"});
    const GLuint pf =
        oracle.Compile({"fragmentShader_PhongPhong", "calcPhongLighting", "applyTextureMap"});
    outcome.phong = oracle.Link(pv, pf);
    // The shaders must outlive both links; failed ones are 0 and have nothing to delete.
    for (GLuint shader : {gv, gf, pv, pf}) {
        if (shader != 0) {
            glDeleteShader(shader);
        }
    }
    return outcome;
}
