// Finding a named code block in the text of a shader file and replacing
// lines of its text: how a lesson makes its starting text from the shipped
// file. The begin and end lines are recognised by the loader's rules (the
// first word starts with "#beginglsl" or "#endglsl", the name is the third
// word), so a block found here is the block the loader registers.
#pragma once

#include <string>

// The block's text (its lines between the markers, each ending in '\n'),
// or false when the file has no block of that name.
bool BlockText(const std::string& fileText, const std::string& name, std::string& text);

enum class BlockEdit { done, noSuchBlock, linesNotFound, linesFoundTwice };

// Replaces, in block `name` of `fileText`, the one run of whole lines equal
// to `from` (lines ending in '\n') by `to`. Nothing changes unless `from`
// occurs exactly once in that block.
BlockEdit ReplaceLinesInBlock(std::string& fileText, const std::string& name,
                              const std::string& from, const std::string& to);
