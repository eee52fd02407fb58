// Broken and odd Vantrel.glsl files through the real binary: the start-up
// messages byte for byte on the right streams, afterwards only the
// per-frame GL error lines of drawing with no program, and only while the
// selected program is missing; the frame loop keeps running and Escape
// ends the demo with status 0.
//
// Most files are made from the real data/Vantrel.glsl by small edits. What
// the demo must print is worked out here: the loader's words are written
// out, and every driver text (compile and link info logs, GL error codes)
// comes from doing the same GL work in this test's own context, never from
// text copied from one driver.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "DemoProcess.h"
#include "GlTestContext.h"
#include "StartupText.h"
#include "TestFiles.h"

namespace {

const char* const kFileName = "Vantrel.glsl";

// ---- the shader file as lines ---------------------------------------------

using Lines = std::vector<std::string>;

Lines SplitLines(const std::string& text)
{
    Lines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string JoinLines(const Lines& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

Lines RealLines()
{
    return SplitLines(ReadWholeFile(SourcePath("data/Vantrel.glsl")));
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Index of the begin line of block `name` in a well-formed file.
std::size_t BeginOf(const Lines& lines, const std::string& name)
{
    for (std::size_t i = 0; i < lines.size(); i++) {
        if (StartsWith(lines[i], "#beginglsl ") && lines[i].size() >= name.size() &&
            lines[i].compare(lines[i].size() - name.size(), name.size(), name) == 0) {
            return i;
        }
    }
    ADD_FAILURE() << "no block " << name << " in the shader file";
    return 0;
}

std::size_t EndOf(const Lines& lines, const std::string& name)
{
    for (std::size_t i = BeginOf(lines, name); i < lines.size(); i++) {
        if (StartsWith(lines[i], "#endglsl")) {
            return i;
        }
    }
    ADD_FAILURE() << "block " << name << " has no end line";
    return 0;
}

// Index of the first line of block `name` that starts with `prefix`.
std::size_t LineInBlock(const Lines& lines, const std::string& name, const std::string& prefix)
{
    for (std::size_t i = BeginOf(lines, name); i < EndOf(lines, name); i++) {
        if (lines[i].find(prefix) != std::string::npos) {
            return i;
        }
    }
    ADD_FAILURE() << "block " << name << " has no line with " << prefix;
    return 0;
}

// Replaces every `from` by `to` in the lines of block `name`.
void ReplaceInBlock(Lines& lines, const std::string& name, const std::string& from,
                    const std::string& to)
{
    bool replaced = false;
    for (std::size_t i = BeginOf(lines, name) + 1; i < EndOf(lines, name); i++) {
        for (std::size_t at = lines[i].find(from); at != std::string::npos;
             at = lines[i].find(from, at + to.size())) {
            lines[i].replace(at, from.size(), to);
            replaced = true;
        }
    }
    EXPECT_TRUE(replaced) << from << " is not in block " << name;
}

// A code block as the loader should leave it in the registry.
struct Block {
    std::string typeWord;
    std::string name;
    std::string text;
};

// Every block of a well-formed file, in file order.
std::vector<Block> BlocksOf(const Lines& lines)
{
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < lines.size(); i++) {
        if (!StartsWith(lines[i], "#beginglsl")) {
            continue;
        }
        const std::size_t typeStart = lines[i].find(' ') + 1;
        const std::size_t nameStart = lines[i].find(' ', typeStart) + 1;
        Block block;
        block.typeWord = lines[i].substr(typeStart, nameStart - 1 - typeStart);
        block.name = lines[i].substr(nameStart);
        for (i++; i < lines.size() && !StartsWith(lines[i], "#endglsl"); i++) {
            block.text += lines[i] + "\n";
        }
        blocks.push_back(block);
    }
    return blocks;
}

const Block* FindBlock(const std::vector<Block>& blocks, const std::string& name)
{
    for (const Block& block : blocks) {
        if (block.name == name) {
            return &block;
        }
    }
    return nullptr;
}

// ---- what the demo must print -----------------------------------------------

// The loader's line that follows each of its failure messages.
std::string LocationLine(std::size_t lineNumber)
{
    return "     Error on line " + std::to_string(lineNumber) + " of " + kFileName + ".\n";
}

std::string LoaderReport(const std::string& message, std::size_t lineNumber)
{
    return "GlShaderMgr::LoadShaderSource: " + message + "\n" + LocationLine(lineNumber);
}

std::string GlErrorLines()
{
    std::string lines;
    for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError()) {
        const char* name = "Unknown OpenGL error";
        switch (err) {
            case GL_INVALID_ENUM:
                name = "GL_INVALID_ENUM";
                break;
            case GL_INVALID_VALUE:
                name = "GL_INVALID_VALUE";
                break;
            case GL_INVALID_OPERATION:
                name = "GL_INVALID_OPERATION";
                break;
            case GL_INVALID_FRAMEBUFFER_OPERATION:
                name = "GL_INVALID_FRAMEBUFFER_OPERATION";
                break;
            case GL_OUT_OF_MEMORY:
                name = "GL_OUT_OF_MEMORY";
                break;
            case GL_STACK_UNDERFLOW:
                name = "GL_STACK_UNDERFLOW";
                break;
            case GL_STACK_OVERFLOW:
                name = "GL_STACK_OVERFLOW";
                break;
            default:
                break;
        }
        lines += std::string("OpenGL ERROR: ") + name + ".\n";
    }
    return lines;
}

// The error lines the demo's GL error check prints after `glWork`, as this
// driver reports them.
std::string GlErrorLinesOf(const std::function<void()>& glWork)
{
    DrainGlErrors();
    glWork();
    return GlErrorLines();
}

// Each frame drawn with no program sets a model-view uniform with no
// program in use.
std::string PerFrameErrorLine()
{
    return GlErrorLinesOf([] {
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        glUseProgram(0);
        glUniformMatrix4fv(-1, 1, GL_FALSE, identity);
    });
}

std::string InfoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    return std::string(log.data());
}

// Builds the two lighting programs from `registry` in this test's own GL
// context, the way the demo's start-up does, and collects what the demo
// must print on each stream while doing so.
struct BuildOutcome {
    std::string out;
    std::string err;
    bool gouraud = false;
    bool phong = false;
};

class ProgramOracle {
public:
    ProgramOracle(const std::vector<Block>& blocks, BuildOutcome& result)
        : registry(blocks), outcome(result)
    {
    }

    GLuint Compile(const std::vector<std::string>& names)
    {
        std::string kindWord;
        std::vector<std::string> pieces;
        for (const std::string& name : names) {
            const Block* block = FindBlock(registry, name);
            if (block == nullptr) {
                outcome.err += "GlShaderMgr::CompileShader: No shader with name '" + name + "'.\n";
                return 0;
            }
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
        for (std::size_t i = 0; i < names.size(); i++) {
            outcome.out += (i == 0 ? "" : ", ") + names[i];
        }
        outcome.out += ".\n";
        glDeleteShader(shader);
        return 0;
    }

    bool Link(GLuint vertex, GLuint fragment)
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
        glDeleteProgram(program);
        return ok == GL_TRUE;
    }

private:
    const std::vector<Block>& registry;
    BuildOutcome& outcome;
};

BuildOutcome BuildBothPrograms(const std::vector<Block>& registry)
{
    BuildOutcome outcome;
    ProgramOracle oracle(registry, outcome);
    const GLuint gv = oracle.Compile({"vertexShader_PhongGouraud", "calcPhongLighting"});
    const GLuint gf = oracle.Compile({"fragmentShader_PhongGouraud", "applyTextureMap"});
    outcome.gouraud = oracle.Link(gv, gf);
    const GLuint pv = oracle.Compile({"vertexShader_PhongPhong"});
    const GLuint pf =
        oracle.Compile({"fragmentShader_PhongPhong", "calcPhongLighting", "applyTextureMap"});
    outcome.phong = oracle.Link(pv, pf);
    for (GLuint shader : {gv, gf, pv, pf}) {
        if (shader != 0) {
            glDeleteShader(shader);
        }
    }
    return outcome;
}

// The first GL call of set-up that fails decides the one error line of its
// final check (the driver keeps a single error flag per context; with
// another driver more lines may follow, which this table does not model).
enum class SetUpError {
    None,
    ProgramZero,  // uniform lookups on a program that failed to build
    OffsetQuery,  // a block member that is not an active uniform
};

std::string SetUpErrorLines(SetUpError kind, const std::vector<Block>& registry)
{
    if (kind == SetUpError::ProgramZero) {
        return GlErrorLinesOf([] { glGetUniformLocation(0, "projectionMatrix"); });
    }
    if (kind == SetUpError::None) {
        return "";
    }
    // The offset query of a table holding the invalid index, on a program
    // that did link.
    BuildOutcome ignored;
    ProgramOracle oracle(registry, ignored);
    const GLuint vertex = oracle.Compile({"vertexShader_PhongGouraud", "calcPhongLighting"});
    const GLuint fragment = oracle.Compile({"fragmentShader_PhongGouraud", "applyTextureMap"});
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    const std::string lines = GlErrorLinesOf([program] {
        const GLuint indices[2] = {0, GL_INVALID_INDEX};
        GLint offsets[2] = {0, 0};
        glGetActiveUniformsiv(program, 2, indices, GL_UNIFORM_OFFSET, offsets);
    });
    glDeleteProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return lines;
}

// ---- the table ------------------------------------------------------------

struct Expected {
    std::string loaderErr;        // the loader's own messages
    std::vector<Block> registry;  // the blocks the loader leaves behind
    bool layoutMessage = false;
    SetUpError setUpError = SetUpError::None;
    bool gouraud = true;  // whether each program must build
    bool phong = true;
    // Whether the scene shows lit: the uniform buffer takes its size and
    // member offsets from the Gouraud program, so without it, or with the
    // global settings all written to one place, every pixel stays black.
    bool litPicture = true;
};

struct GeneratedFile {
    bool exists = true;
    std::string bytes;
    Expected expected;
};

struct BrokenFileCase {
    const char* label;
    std::function<GeneratedFile()> make;
};

void PrintTo(const BrokenFileCase& c, std::ostream* os)
{
    *os << c.label;
}

// A file that must behave exactly like the real one.
GeneratedFile AsGood(const Lines& lines)
{
    GeneratedFile file;
    file.bytes = JoinLines(lines);
    file.expected.registry = BlocksOf(lines);
    return file;
}

GeneratedFile WithProgramsFailing(const Lines& lines, bool gouraud, bool phong)
{
    GeneratedFile file = AsGood(lines);
    file.expected.gouraud = gouraud;
    file.expected.phong = phong;
    file.expected.setUpError = SetUpError::ProgramZero;
    file.expected.litPicture = gouraud;
    return file;
}

GeneratedFile NoBlocks(const std::string& bytes, const std::string& loaderErr)
{
    GeneratedFile file;
    file.bytes = bytes;
    file.expected.loaderErr = loaderErr;
    file.expected.gouraud = false;
    file.expected.phong = false;
    file.expected.setUpError = SetUpError::ProgramZero;
    file.expected.litPicture = false;
    return file;
}

// The blocks of `lines` that begin before line index `stop`.
std::vector<Block> BlocksBefore(const Lines& lines, std::size_t stop)
{
    return BlocksOf(Lines(lines.begin(), lines.begin() + static_cast<long>(stop)));
}

GeneratedFile MissingBlock(const std::string& name, bool gouraud, bool phong)
{
    Lines lines = RealLines();
    lines.erase(lines.begin() + static_cast<long>(BeginOf(lines, name)),
                lines.begin() + static_cast<long>(EndOf(lines, name)) + 1);
    return WithProgramsFailing(lines, gouraud, phong);
}

GeneratedFile SyntaxErrorIn(const std::string& name, bool gouraud, bool phong)
{
    Lines lines = RealLines();
    const std::size_t version = LineInBlock(lines, name, "#version");
    lines.insert(lines.begin() + static_cast<long>(version) + 1, "float broken = ;");
    return WithProgramsFailing(lines, gouraud, phong);
}

// A pseudo-random byte string with no '#', so that no line can be a begin
// or an end line; fixed seed, so every run tries the same bytes.
std::string Garbage(std::size_t size)
{
    std::string bytes;
    unsigned int state = 12345u;
    while (bytes.size() < size) {
        state = state * 1103515245u + 12345u;
        const char byte = static_cast<char>((state >> 16) & 0xFF);
        if (byte != '#') {
            bytes += byte;
        }
    }
    return bytes;
}

// Lines the loader counts in `bytes`: a last line without line feed counts.
std::size_t LineCount(const std::string& bytes)
{
    std::size_t count = 0;
    for (char c : bytes) {
        count += c == '\n' ? 1 : 0;
    }
    return count + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0);
}

std::vector<BrokenFileCase> Cases()
{
    return {
        {"FileMissing",
         [] {
             GeneratedFile file =
                 NoBlocks("", std::string("GlShaderMgr::LoadShaderSource: Failed to "
                                          "open shader source file ") +
                                  kFileName + ".\n");
             file.exists = false;
             return file;
         }},
        {"Empty",
         [] { return NoBlocks("", LoaderReport("File contained no #beginglsl line!", 1)); }},
        {"BinaryGarbage",
         [] {
             const std::string bytes = Garbage(8192);
             return NoBlocks(
                 bytes, LoaderReport("File contained no #beginglsl line!", LineCount(bytes) + 1));
         }},
        {"OnlyTheLinesOutsideBlocks",
         [] {
             const Lines real = RealLines();
             Lines prose;
             bool inside = false;
             for (const std::string& line : real) {
                 if (StartsWith(line, "#beginglsl") || StartsWith(line, "#endglsl")) {
                     inside = StartsWith(line, "#beginglsl");
                 } else if (!inside) {
                     prose.push_back(line);
                 }
             }
             return NoBlocks(JoinLines(prose),
                             LoaderReport("File contained no #beginglsl line!", prose.size() + 1));
         }},
        {"NulBytesOutsideBlocks",
         [] {
             Lines lines = RealLines();
             lines.insert(lines.begin(), std::string("nul\0bytes\0\0here", 15));
             return AsGood(lines);
         }},
        {"NulByteInsideTypedBlock",
         [] {
             Lines lines = RealLines();
             const std::size_t version = LineInBlock(lines, "vertexShader_PhongPhong", "#version");
             lines.insert(lines.begin() + static_cast<long>(version) + 1,
                          std::string("float nul\0 = 1.0;", 17));
             return WithProgramsFailing(lines, true, false);
         }},
        {"LineOfSeveralMegabytesOutsideBlocks",
         [] {
             Lines lines = RealLines();
             lines.insert(lines.begin() + 1, std::string(6 << 20, 'x'));
             return AsGood(lines);
         }},
        {"LineOfSeveralMegabytesInsideBlock",
         [] {
             Lines lines = RealLines();
             const std::size_t begin = BeginOf(lines, "applyTextureMap");
             lines.insert(lines.begin() + static_cast<long>(begin) + 1,
                          "// " + std::string(3 << 20, 'y'));
             return AsGood(lines);
         }},
        {"CrLfLineEnds",
         [] {
             GeneratedFile file = AsGood(RealLines());
             std::string crlf;
             for (char c : file.bytes) {
                 crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
             }
             file.bytes = crlf;
             return file;
         }},
        {"BlocksInAnotherOrder",
         [] {
             const Lines real = RealLines();
             Lines lines = {"Blocks in reverse order."};
             const char* const names[] = {"applyTextureMap",
                                          "calcPhongLighting",
                                          "fragmentShader_PhongPhong",
                                          "vertexShader_PhongPhong",
                                          "fragmentShader_PhongGouraud",
                                          "vertexShader_PhongGouraud"};
             for (const char* name : names) {
                 lines.insert(lines.end(), real.begin() + static_cast<long>(BeginOf(real, name)),
                              real.begin() + static_cast<long>(EndOf(real, name)) + 1);
             }
             return AsGood(lines);
         }},
        {"TypeWordsInCapitals",
         [] {
             Lines lines = RealLines();
             for (std::string& line : lines) {
                 for (const char* word : {"vertexshader", "fragmentshader", "codeblock"}) {
                     const std::string marker = std::string("#beginglsl ") + word + " ";
                     if (StartsWith(line, marker)) {
                         std::string upper = word;
                         for (char& c : upper) {
                             c = static_cast<char>(c - 'a' + 'A');
                         }
                         line = "#beginglsl " + upper + line.substr(marker.size() - 1);
                     }
                 }
             }
             GeneratedFile file = AsGood(lines);
             file.expected.registry = BlocksOf(RealLines());
             return file;
         }},
        {"UnexpectedBeginInsideBlock",
         [] {
             Lines lines = RealLines();
             const std::size_t end = EndOf(lines, "vertexShader_PhongPhong");
             lines.erase(lines.begin() + static_cast<long>(end));
             const std::size_t next = BeginOf(lines, "fragmentShader_PhongPhong");
             GeneratedFile file = WithProgramsFailing(lines, false, false);
             file.expected.loaderErr =
                 LoaderReport("Unexpected #beginglsl while reading source code.", next + 1);
             // The unfinished block holds every line up to the next begin line.
             file.expected.registry = BlocksBefore(lines, next);
             return file;
         }},
        {"UnexpectedEndOutsideBlock",
         [] {
             Lines lines = RealLines();
             const std::size_t at = BeginOf(lines, "applyTextureMap");
             lines.insert(lines.begin() + static_cast<long>(at), "#endglsl");
             GeneratedFile file = WithProgramsFailing(lines, false, false);
             file.expected.loaderErr = LoaderReport("Unexpected #endglsl encountered.", at + 1);
             file.expected.registry = BlocksBefore(lines, at);
             return file;
         }},
        {"EndOfFileInsideBlock",
         [] {
             Lines lines = RealLines();
             lines.erase(lines.begin() + static_cast<long>(EndOf(lines, "applyTextureMap")));
             GeneratedFile file = AsGood(lines);
             file.expected.loaderErr =
                 LoaderReport("Unexpected EOF encountered, missing #endglsl.", lines.size() + 1);
             return file;
         }},
        {"InvalidTypeWord",
         [] {
             Lines lines = RealLines();
             const std::size_t at = BeginOf(lines, "applyTextureMap");
             lines[at] = "#beginglsl CodeBlocks applyTextureMap";
             GeneratedFile file = WithProgramsFailing(lines, false, false);
             file.expected.loaderErr =
                 "GlShaderMgr::AllocateShdrInfo: Invalid shader type name `codeblocks'.\n" +
                 LocationLine(at + 1);
             file.expected.registry = BlocksBefore(lines, at);
             return file;
         }},
        {"MissingTypeWord",
         [] {
             Lines lines = RealLines();
             const std::size_t at = BeginOf(lines, "vertexShader_PhongGouraud");
             lines[at] = "#beginglsl";
             GeneratedFile file = WithProgramsFailing(lines, false, false);
             file.expected.loaderErr =
                 "GlShaderMgr::AllocateShdrInfo: Invalid shader type name `'.\n" +
                 LocationLine(at + 1);
             file.expected.registry = {};
             return file;
         }},
        {"DuplicatedName",
         [] {
             Lines lines = RealLines();
             const Lines real = lines;
             const std::size_t at = lines.size();
             lines.insert(lines.end(),
                          real.begin() + static_cast<long>(BeginOf(real, "applyTextureMap")),
                          real.begin() + static_cast<long>(EndOf(real, "applyTextureMap")) + 1);
             GeneratedFile file = AsGood(real);
             file.bytes = JoinLines(lines);
             file.expected.loaderErr =
                 "GlShaderMgr::AllocateShdrInfo: Duplicated shader code block name "
                 "`applyTextureMap'.\n" +
                 LocationLine(at + 1);
             return file;
         }},
        {"CodeBlockGivenAShaderType",
         [] {
             Lines lines = RealLines();
             lines[BeginOf(lines, "calcPhongLighting")] =
                 "#beginglsl fragmentshader calcPhongLighting";
             return WithProgramsFailing(lines, false, false);
         }},
        {"MissingBlock_vertexShader_PhongGouraud",
         [] { return MissingBlock("vertexShader_PhongGouraud", false, true); }},
        {"MissingBlock_fragmentShader_PhongGouraud",
         [] { return MissingBlock("fragmentShader_PhongGouraud", false, true); }},
        {"MissingBlock_vertexShader_PhongPhong",
         [] { return MissingBlock("vertexShader_PhongPhong", true, false); }},
        {"MissingBlock_fragmentShader_PhongPhong",
         [] { return MissingBlock("fragmentShader_PhongPhong", true, false); }},
        {"MissingBlock_calcPhongLighting",
         [] { return MissingBlock("calcPhongLighting", false, false); }},
        {"MissingBlock_applyTextureMap",
         [] { return MissingBlock("applyTextureMap", false, false); }},
        {"SyntaxError_vertexShader_PhongGouraud",
         [] { return SyntaxErrorIn("vertexShader_PhongGouraud", false, true); }},
        {"SyntaxError_fragmentShader_PhongGouraud",
         [] { return SyntaxErrorIn("fragmentShader_PhongGouraud", false, true); }},
        {"SyntaxError_vertexShader_PhongPhong",
         [] { return SyntaxErrorIn("vertexShader_PhongPhong", true, false); }},
        {"SyntaxError_fragmentShader_PhongPhong",
         [] { return SyntaxErrorIn("fragmentShader_PhongPhong", true, false); }},
        {"VertexFragmentInterfaceMismatch",
         [] {
             Lines lines = RealLines();
             // The fragment shader takes as vec4 what the vertex shader gives as vec3.
             ReplaceInBlock(lines, "fragmentShader_PhongGouraud", "in vec3 gouraudColor",
                            "in vec4 gouraudColor");
             ReplaceInBlock(lines, "fragmentShader_PhongGouraud", "vec4(gouraudColor,",
                            "vec4(gouraudColor.rgb,");
             return WithProgramsFailing(lines, false, true);
         }},
        {"UniformBlockMissingLightMember",
         [] {
             Lines lines = RealLines();
             lines.erase(lines.begin() + static_cast<long>(LineInBlock(lines, "calcPhongLighting",
                                                                       "QuadraticAttenuation;")));
             ReplaceInBlock(lines, "calcPhongLighting", "Lights[i].QuadraticAttenuation", "0.0");
             GeneratedFile file = AsGood(lines);
             file.expected.setUpError = SetUpError::OffsetQuery;
             file.expected.layoutMessage = true;
             return file;
         }},
        {"UniformBlockRenamedGlobalMember",
         [] {
             Lines lines = RealLines();
             ReplaceInBlock(lines, "calcPhongLighting", "UseHalfwayVector", "UseHalfway");
             GeneratedFile file = AsGood(lines);
             file.expected.setUpError = SetUpError::OffsetQuery;
             file.expected.litPicture = false;
             return file;
         }},
        {"LightArrayOfFourElements",
         [] {
             Lines lines = RealLines();
             ReplaceInBlock(lines, "calcPhongLighting", "Lights[phMaxNumLights]", "Lights[4]");
             GeneratedFile file = AsGood(lines);
             file.expected.layoutMessage = true;
             return file;
         }},
    };
}

// ---- running one case -------------------------------------------------------

int DifferingPixels(const RgbImage& a, const RgbImage& b)
{
    if (a.pixels.size() != b.pixels.size()) {
        return -1;
    }
    int count = 0;
    for (std::size_t i = 0; i + 2 < a.pixels.size(); i += 3) {
        count += a.pixels[i] != b.pixels[i] || a.pixels[i + 1] != b.pixels[i + 1] ||
                         a.pixels[i + 2] != b.pixels[i + 2]
                     ? 1
                     : 0;
    }
    return count;
}

// How often the demo's process has gone to sleep of its own accord; its
// frame loop does so at every event wait.
long VoluntaryContextSwitches(const DemoProcess& demo)
{
    std::string pid;
    RunTool({"xdotool", "getwindowpid", demo.WindowId()}, &pid);
    std::ifstream status("/proc/" + pid.substr(0, pid.find('\n')) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (StartsWith(line, "voluntary_ctxt_switches:")) {
            return std::atol(line.c_str() + line.find(':') + 1);
        }
    }
    return -1;
}

class BrokenShaderFileTest : public ::testing::TestWithParam<BrokenFileCase> {
protected:
    // The demo's standard output reaches the file in whole stdio buffers:
    // with no program, frames keep adding lines and the file keeps growing;
    // with a program, nothing is printed and it stays as it is.
    void ExpectOutputGrowth(DemoProcess& demo, bool programMissing, const char* phase)
    {
        // Let the key reach the frame loop before measuring.
        demo.Settle(0.2);
        const std::size_t before = demo.Stdout().size();
        if (programMissing) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(6);
            while (demo.Stdout().size() == before && std::chrono::steady_clock::now() < deadline &&
                   demo.IsRunning()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            EXPECT_GT(demo.Stdout().size(), before)
                << phase << ": drawing with no program printed no per-frame lines";
        } else {
            demo.Settle(0.8);
            EXPECT_EQ(demo.Stdout().size(), before) << phase << ": printed while a program exists";
        }
    }
};

TEST_P(BrokenShaderFileTest, ReportsInOwnWordsKeepsDrawingAndEndsOnEscape)
{
    ASSERT_NE(EnsureGlTestContext(), nullptr);
    const GeneratedFile file = GetParam().make();
    const Expected& expected = file.expected;

    const BuildOutcome build = BuildBothPrograms(expected.registry);
    ASSERT_EQ(build.gouraud, expected.gouraud) << "the generated file builds otherwise than meant";
    ASSERT_EQ(build.phong, expected.phong) << "the generated file builds otherwise than meant";
    const std::string expectedOut =
        ExpectedStartupText() + build.out + SetUpErrorLines(expected.setUpError, expected.registry);
    const std::string expectedErr =
        expected.loaderErr + build.err +
        (expected.layoutMessage ? "Vantrel: Likely error in layout with shaders.\n" : "");
    const std::string perFrameLine = PerFrameErrorLine();
    ASSERT_FALSE(perFrameLine.empty());

    ScratchDir dir;
    if (file.exists) {
        dir.WriteFile(kFileName, file.bytes);
    }
    DemoProcess demo;
    ASSERT_TRUE(demo.Start(dir.Path()));
    ASSERT_FALSE(demo.WaitForWindow().empty()) << demo.Stdout() << demo.Stderr();

    // Gouraud is selected at start; P selects Phong.
    ExpectOutputGrowth(demo, !expected.gouraud, "Gouraud selected");
    ASSERT_TRUE(demo.SendKeys({"p"}));
    ExpectOutputGrowth(demo, !expected.phong, "Phong selected");

    if (expected.litPicture) {
        if (!expected.phong) {
            ASSERT_TRUE(demo.SendKeys({"p"}));
        }
        // Outlines at start; W fills the polygons of the program in use.
        demo.Settle(0.3);
        RgbImage outlines;
        RgbImage filled;
        ASSERT_TRUE(demo.Screenshot(outlines));
        ASSERT_TRUE(demo.SendKeys({"w"}));
        demo.Settle(0.3);
        ASSERT_TRUE(demo.Screenshot(filled));
        EXPECT_GT(DifferingPixels(outlines, filled), outlines.width * outlines.height / 50)
            << "filling the polygons did not show";
    }
    // Whatever it draws, the loop keeps waking from its event wait.
    const long switches = VoluntaryContextSwitches(demo);
    demo.Settle(0.5);
    EXPECT_GT(VoluntaryContextSwitches(demo), switches + 10) << "the frame loop stopped";

    const auto escapeAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(demo.SendKeys({"Escape"}));
    EXPECT_EQ(demo.WaitForExit(), 0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - escapeAt).count(),
              5.0);

    EXPECT_EQ(demo.Stderr(), expectedErr);
    const std::string out = demo.Stdout();
    ASSERT_EQ(out.substr(0, expectedOut.size()), expectedOut);
    const std::string afterStartUp = out.substr(expectedOut.size());
    std::size_t frameLines = 0;
    for (std::size_t at = 0; at < afterStartUp.size(); at += perFrameLine.size()) {
        ASSERT_EQ(afterStartUp.compare(at, perFrameLine.size(), perFrameLine), 0)
            << "after start-up, not a per-frame line: "
            << afterStartUp.substr(at, afterStartUp.find('\n', at) - at);
        frameLines++;
    }
    if (expected.gouraud && expected.phong) {
        EXPECT_EQ(frameLines, 0u);
    } else {
        EXPECT_GT(frameLines, 0u);
    }
}

// Horizontal centre of the lit pixels, or -1 when there are none.
int LitCentreX(const RgbImage& image)
{
    int x0 = image.width;
    int x1 = -1;
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            const unsigned char* p = image.At(x, y);
            if (p[0] + p[1] + p[2] >= 30) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
        }
    }
    return x1 < 0 ? -1 : (x0 + x1) / 2;
}

// The resize handler through the running demo: with the Phong program
// missing, window resizes send the projection to the Gouraud program only,
// print nothing, and the scene fills each new size.
TEST(ResizeWithFailedProgramEndToEndTest, PrintsNothingAndDrawsAtEachNewSize)
{
    ASSERT_NE(EnsureGlTestContext(), nullptr);
    const GeneratedFile file = SyntaxErrorIn("fragmentShader_PhongPhong", true, false);
    const BuildOutcome build = BuildBothPrograms(file.expected.registry);
    ASSERT_TRUE(build.gouraud);
    ASSERT_FALSE(build.phong);
    const std::string expectedOut =
        ExpectedStartupText() + build.out + SetUpErrorLines(SetUpError::ProgramZero, {});

    ScratchDir dir;
    dir.WriteFile(kFileName, file.bytes);
    DemoProcess demo;
    ASSERT_TRUE(demo.Start(dir.Path()));
    ASSERT_FALSE(demo.WaitForWindow().empty()) << demo.Stdout() << demo.Stderr();
    ASSERT_TRUE(demo.SendKeys({"r", "w"}));  // still and filled
    demo.Settle();

    struct Size {
        int width;
        int height;
    };
    for (const Size size : {Size{1000, 500}, Size{500, 700}, Size{800, 600}}) {
        ASSERT_TRUE(demo.ResizeWindow(size.width, size.height));
        demo.Settle();
        RgbImage shot;
        ASSERT_TRUE(demo.Screenshot(shot));
        ASSERT_EQ(shot.width, size.width);
        // The projection keeps the scene centred in the whole new viewport.
        EXPECT_NEAR(LitCentreX(shot), size.width / 2, size.width / 25)
            << size.width << "x" << size.height << " centre " << LitCentreX(shot);
    }

    ASSERT_TRUE(demo.SendKeys({"Escape"}));
    EXPECT_EQ(demo.WaitForExit(), 0);
    EXPECT_EQ(demo.Stdout(), expectedOut);
    EXPECT_EQ(demo.Stderr(), build.err);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenShaderFileTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<BrokenFileCase>& testCase) {
                             return std::string(testCase.param.label);
                         });

}  // namespace
