// GlShaderMgr's code-block registry and CompileShader: the type table, the
// ordered list of ShdrInfo records with a name index beside it, and shaders
// compiled from lists of block names.
//
// The registry is a vector because records keep the order the loader met
// them in; the index makes lookup by name constant-time so that a file of
// tens of thousands of blocks loads in linear time.
#include "shadermgr/GlShaderMgr.h"

#include <GL/glew.h>

#include <cassert>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "shadermgr/BuildConsole.h"
#include "shadermgr/DriverLogLines.h"
#include "shadermgr/GlslPlatform.h"
#include "shadermgr/ShaderBuild.h"

namespace GlShaderMgr {

namespace {

// Type index 3 ("codeblock") gives no kind and doubles as "no kind found".
constexpr int codeBlockTypeIndex = 3;
constexpr int numTypeWords = 4;
const char* const typeWords[numTypeWords] = {"vertexshader", "fragmentshader", "geometryshader",
                                             "codeblock"};
const GLenum shaderKinds[codeBlockTypeIndex] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER,
                                                GL_GEOMETRY_SHADER};

std::vector<ShdrInfo> registry;
// Name -> position of its record in `registry`. Names are unique, so the
// position is that of the first (and only) record with the name.
std::unordered_map<std::string, int> indexByName;

// ASCII only: type words are ASCII, and other bytes must stay as they are
// whatever the C locale says.
void ToLowerAscii(std::string& word)
{
    for (char& c : word) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
}

int FindTypeIndex(const std::string& lowerTypeWord)
{
    for (int i = 0; i < numTypeWords; i++) {
        if (lowerTypeWord == typeWords[i]) {
            return i;
        }
    }
    return -1;
}

ShdrInfo* FindRecord(const std::string& name)
{
    auto found = indexByName.find(name);
    return found == indexByName.end() ? nullptr : &registry[found->second];
}

// The line after a failed compile's report, which names its blocks: a
// line of the compile's failure record `record`.
void PrintNamesLine(int numNames, const char* const* names, int record, Diagnostics& diagnostics)
{
    std::string line = "   Above errors from compiling: ";
    for (int i = 0; i < numNames; i++) {
        if (i > 0) {
            line += ", ";
        }
        line += names[i];
    }
    line += ".\n";
    PrintRecordLines(diagnostics.console, record, ConsoleStream::standardOutput, line);
}

// Prints a registry message as a compile record.
void ReportCompileRefusal(const std::string& message, Diagnostics& diagnostics)
{
    Diagnostic record;
    record.stage = BuildStage::compile;
    record.message = message;
    record.stream = ConsoleStream::standardError;
    ReportRecord(diagnostics, record, message + "\n");
}

// Hands every piece to GL with its explicit length; GL joins them.
unsigned int CreateAndCompile(int kind, const std::vector<const ShdrInfo*>& pieces)
{
    std::vector<const GLchar*> texts;
    std::vector<GLint> lengths;
    std::vector<std::string> rewritten(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); i++) {
        const std::string& text = BlockTextForPlatform(
            pieces[i]->sourceText, pieces[i]->typeIndex != codeBlockTypeIndex, rewritten[i]);
        texts.push_back(text.data());
        lengths.push_back(static_cast<GLint>(text.size()));
    }
    GLuint shader = glCreateShader(shaderKinds[kind]);
    glShaderSource(shader, static_cast<GLsizei>(pieces.size()), texts.data(), lengths.data());
    glCompileShader(shader);
    return shader;
}

// The failed compile's report: its headline and log printed as records,
// each entry located in the file. Returns the headline record's index.
int ReportCompileLog(const std::vector<const ShdrInfo*>& pieces, const std::string& logText,
                     Diagnostics& diagnostics)
{
    DriverLog log;
    log.stage = BuildStage::compile;
    log.text = logText;
    std::vector<JoinedBlock> joined;
    for (const ShdrInfo* piece : pieces) {
        log.blocks.push_back(piece->name);
        log.beginLines.push_back(piece->beginLine);
        joined.push_back(
            JoinedBlock{piece->name, piece->beginLine, piece->endLine, piece->sourceText});
    }
    return ReportDriverLog(std::move(log), joined, kCompileFailedHeadline, diagnostics);
}

}  // namespace

bool AllocateShdrInfoAt(std::string& typeWord, const std::string& name, int beginLine,
                        std::string& refusal)
{
    ToLowerAscii(typeWord);
    int typeIndex = FindTypeIndex(typeWord);
    if (typeIndex < 0) {
        refusal = "GlShaderMgr::AllocateShdrInfo: Invalid shader type name `" + typeWord + "'.";
        return false;
    }
    if (FindRecord(name) != nullptr) {
        refusal =
            "GlShaderMgr::AllocateShdrInfo: Duplicated shader code block name `" + name + "'.";
        return false;
    }
    ShdrInfo record;
    record.typeIndex = typeIndex;
    record.name = name;
    record.beginLine = beginLine;
    indexByName.emplace(name, static_cast<int>(registry.size()));
    registry.push_back(std::move(record));
    return true;
}

bool AllocateShdrInfo(std::string& typeWord, const std::string& name)
{
    std::string refusal;
    if (!AllocateShdrInfoAt(typeWord, name, 0, refusal)) {
        Diagnostics discarded;
        Diagnostic record;
        record.message = refusal;
        ReportRecord(discarded, record, refusal + "\n");
        return false;
    }
    return true;
}

void EndLastShdrInfo(int endLine)
{
    assert(!registry.empty());
    registry.back().endLine = endLine;
}

void AppendLineToLastShdrInfo(const std::string& line)
{
    assert(!registry.empty());
    std::string& text = registry.back().sourceText;
    text += line;
    text += '\n';
}

unsigned int CompileShader(int numNames, const char* const* names)
{
    Diagnostics discarded;
    const CompiledShader compiled = CompileShader(numNames, names, discarded);
    return compiled.compiled ? compiled.shader : 0;
}

CompiledShader CompileShader(int numNames, const char* const* names, Diagnostics& diagnostics)
{
    assert(numNames <= 0 || names != nullptr);
    int kind = codeBlockTypeIndex;
    std::vector<const ShdrInfo*> pieces;
    for (int i = 0; i < numNames; i++) {
        const ShdrInfo* record = FindRecord(names[i]);
        if (record == nullptr) {
            ReportCompileRefusal(
                std::string("GlShaderMgr::CompileShader: No shader with name '") + names[i] + "'.",
                diagnostics);
            return CompiledShader();
        }
        if (record->typeIndex != codeBlockTypeIndex) {
            if (kind != codeBlockTypeIndex) {
                ReportCompileRefusal(
                    "GlShaderMgr::CompileShader: Found two code blocks specifying shader type: "
                    "should be exactly one!",
                    diagnostics);
                return CompiledShader();
            }
            kind = record->typeIndex;
        }
        pieces.push_back(record);
    }
    if (kind == codeBlockTypeIndex) {
        ReportCompileRefusal(
            "GlShaderMgr::CompileShader: No code block specifies the shader type. Unable to "
            "compile!",
            diagnostics);
        return CompiledShader();
    }
    if (numNames == 1 && pieces[0]->shaderObject != 0) {
        return CompiledShader{pieces[0]->shaderObject, true};
    }
    CompiledShader result;
    result.shader = CreateAndCompile(kind, pieces);
    std::string log;
    const ShaderCheck check = CheckShaderCompile(result.shader, log);
    if (check == ShaderCheck::notAShader) {
        Diagnostic record;
        record.stage = BuildStage::compile;
        record.message = kNotAShaderMessage;
        record.stream = ConsoleStream::standardOutput;
        const int index = ReportRecord(diagnostics, record, std::string(kNotAShaderMessage) + "\n");
        PrintNamesLine(numNames, names, index, diagnostics);
        return result;
    }
    if (check == ShaderCheck::failed) {
        const int index = ReportCompileLog(pieces, log, diagnostics);
        PrintNamesLine(numNames, names, index, diagnostics);
        return result;
    }
    result.compiled = true;
    if (numNames == 1) {
        FindRecord(names[0])->shaderObject = result.shader;
    }
    return result;
}

int NumShdrInfos()
{
    return static_cast<int>(registry.size());
}

const ShdrInfo* GetShdrInfo(int index)
{
    if (index < 0 || index >= NumShdrInfos()) {
        return nullptr;
    }
    return &registry[index];
}

const ShdrInfo* FindShdrInfo(const std::string& name)
{
    return FindRecord(name);
}

void ClearRegistry()
{
    registry.clear();
    registry.shrink_to_fit();
    indexByName.clear();
}

void ForgetShaderObject(unsigned int shader)
{
    for (ShdrInfo& record : registry) {
        if (record.shaderObject == shader) {
            record.shaderObject = 0;
        }
    }
}

}  // namespace GlShaderMgr
