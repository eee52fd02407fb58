// The shader file as lines and code blocks: broken files are made from the
// real data/Vantrel.glsl by small edits of its lines, and the blocks of a
// file are what the loader should leave in its registry.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// A last line without line feed is a line; JoinLines ends every line with one.
Lines SplitLines(const std::string& text);
std::string JoinLines(const Lines& lines);
// The lines of data/Vantrel.glsl of the source tree.
Lines RealLines();

bool StartsWith(const std::string& text, const std::string& prefix);

// Line indices in a well-formed file; a block or line that is not there
// fails the calling test (and gives 0).
std::size_t BeginOf(const Lines& lines, const std::string& name);
std::size_t EndOf(const Lines& lines, const std::string& name);
// The first line of block `name` that contains `prefix`.
std::size_t LineInBlock(const Lines& lines, const std::string& name, const std::string& prefix);
// Replaces every `from` by `to` in the lines of block `name`; fails the
// calling test when there is none.
void ReplaceInBlock(Lines& lines, const std::string& name, const std::string& from,
                    const std::string& to);

// A code block as the loader should leave it in the registry.
struct Block {
    std::string typeWord;
    std::string name;
    std::string text;
};

// Every block of a well-formed file, in file order.
std::vector<Block> BlocksOf(const Lines& lines);
// The blocks of `lines` that begin before line index `stop`.
std::vector<Block> BlocksBefore(const Lines& lines, std::size_t stop);
const Block* FindBlock(const std::vector<Block>& blocks, const std::string& name);
