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

#include "shadermgr/GlslPlatform.h"
#include "shadermgr/ShaderBuild.h"
#include "shadermgr/ShaderMgrConsole.h"
#include "shadermgr/RegistryReload.h"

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

void PrintNamesLine(int numNames, const char* const* names)
{
    fflush(stderr);
    fputs("   Above errors from compiling: ", stdout);
    for (int i = 0; i < numNames; i++) {
        if (i > 0) {
            fputs(", ", stdout);
        }
        fputs(names[i], stdout);
    }
    fputs(".\n", stdout);
    fflush(stdout);
}

// Hands every piece to GL with its explicit length; GL joins them.
unsigned int CompileFromPieces(int kind, const std::vector<const ShdrInfo*>& pieces)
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
    NoteCreatedShader(shader);
    glShaderSource(shader, static_cast<GLsizei>(pieces.size()), texts.data(), lengths.data());
    glCompileShader(shader);
    return CheckCompiledShader(shader);
}

}  // namespace

void PrintErrorLine(const std::string& text)
{
    fflush(stdout);
    fwrite(text.data(), 1, text.size(), stderr);
    fputc('\n', stderr);
    fflush(stderr);
}

bool AllocateShdrInfo(std::string& typeWord, const std::string& name)
{
    ToLowerAscii(typeWord);
    int typeIndex = FindTypeIndex(typeWord);
    if (typeIndex < 0) {
        PrintErrorLine("GlShaderMgr::AllocateShdrInfo: Invalid shader type name `" + typeWord +
                       "'.");
        return false;
    }
    if (FindRecord(name) != nullptr) {
        PrintErrorLine("GlShaderMgr::AllocateShdrInfo: Duplicated shader code block name `" + name +
                       "'.");
        return false;
    }
    ShdrInfo record;
    record.typeIndex = typeIndex;
    record.name = name;
    indexByName.emplace(name, static_cast<int>(registry.size()));
    registry.push_back(std::move(record));
    return true;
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
    assert(numNames <= 0 || names != nullptr);
    int kind = codeBlockTypeIndex;
    std::vector<ShdrInfo*> records;
    for (int i = 0; i < numNames; i++) {
        ShdrInfo* record = FindRecord(names[i]);
        if (record == nullptr) {
            PrintErrorLine(std::string("GlShaderMgr::CompileShader: No shader with name '") +
                           names[i] + "'.");
            return 0;
        }
        if (record->typeIndex != codeBlockTypeIndex) {
            if (kind != codeBlockTypeIndex) {
                PrintErrorLine(
                    "GlShaderMgr::CompileShader: Found two code blocks specifying shader type: "
                    "should be exactly one!");
                return 0;
            }
            kind = record->typeIndex;
        }
        records.push_back(record);
    }
    if (kind == codeBlockTypeIndex) {
        PrintErrorLine(
            "GlShaderMgr::CompileShader: No code block specifies the shader type. Unable to "
            "compile!");
        return 0;
    }
    if (numNames == 1 && records[0]->shaderObject != 0) {
        return records[0]->shaderObject;
    }
    unsigned int shader =
        CompileFromPieces(kind, std::vector<const ShdrInfo*>(records.begin(), records.end()));
    if (shader == 0) {
        PrintNamesLine(numNames, names);
        return 0;
    }
    if (numNames == 1) {
        records[0]->shaderObject = shader;
    }
    return shader;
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

std::vector<unsigned int> StartFreshRegistry()
{
    std::vector<unsigned int> held;
    for (const ShdrInfo& record : registry) {
        if (record.shaderObject != 0) {
            held.push_back(record.shaderObject);
        }
    }
    ClearRegistry();
    return held;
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
