// Line and block edits of shader files for the end-to-end tests.
#include "tests/e2e/ShaderFileLines.h"

#include <gtest/gtest.h>

#include "tests/support/TestFiles.h"

// Turns shader text into a vector of lines that tests edit in place and join back, with lookups
// that scan for the #beginglsl and #endglsl marker lines. BeginOf finds a block, EndOf searches on
// from there, and LineInBlock and ReplaceInBlock work between the two. BlocksOf parses the same
// lines into Block values. Nothing is cached, so each lookup sees the current lines.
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
    // compare clips to the text's length, so a text shorter than the prefix gives false instead of
    // throwing.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Index of the begin line of block `name` in a well-formed file.
std::size_t BeginOf(const Lines& lines, const std::string& name)
{
    for (std::size_t i = 0; i < lines.size(); i++) {
        // The size check comes first because the subtraction after it is unsigned and would wrap
        // for a name longer than the line.
        if (StartsWith(lines[i], "#beginglsl ") && lines[i].size() >= name.size() &&
            lines[i].compare(lines[i].size() - name.size(), name.size(), name) == 0) {
            return i;
        }
    }
    // ADD_FAILURE records the failure without stopping the test, so callers carry on with index 0.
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
        // The search resumes after the inserted text; otherwise replacing "a" by "aa" would match
        // its own output forever.
        for (std::size_t at = lines[i].find(from); at != std::string::npos;
             at = lines[i].find(from, at + to.size())) {
            lines[i].replace(at, from.size(), to);
            replaced = true;
        }
    }
    EXPECT_TRUE(replaced) << from << " is not in block " << name;
}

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
        // For "#beginglsl T N", typeStart is 11 and nameStart 13, so the length is 13 - 1 - 11 = 1
        // and the type word is "T".
        block.typeWord = lines[i].substr(typeStart, nameStart - 1 - typeStart);
        block.name = lines[i].substr(nameStart);
        // Shares i with the outer loop, which then steps past the end line.
        for (i++; i < lines.size() && !StartsWith(lines[i], "#endglsl"); i++) {
            block.text += lines[i] + "\n";
        }
        blocks.push_back(block);
    }
    return blocks;
}

// The result points into the caller's vector, so it is valid only while that vector lives
// unchanged; null means no such name.
const Block* FindBlock(const std::vector<Block>& blocks, const std::string& name)
{
    for (const Block& block : blocks) {
        if (block.name == name) {
            return &block;
        }
    }
    return nullptr;
}

std::vector<Block> BlocksBefore(const Lines& lines, std::size_t stop)
{
    // A block still open at stop is kept, with its text cut there.
    return BlocksOf(Lines(lines.begin(), lines.begin() + static_cast<long>(stop)));
}
