// Edits of the shipped shader file's text, for tests that feed the demo a
// changed Vantrel.glsl: each edit names what it looks for and fails the
// calling test when that text is not in the file.
#pragma once

#include <string>

// The whole text of data/Vantrel.glsl of the source tree.
std::string ShippedShaderText();

// `text` with its first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to);

// `text` with `line` (and a line feed) right after the version line of
// block `block`.
std::string AfterVersion(const std::string& text, const std::string& block,
                         const std::string& line);

// Sixteen more bytes before the first global member: every global offset
// and the size of phGlobal change, in both programs.
std::string WithPaddedGlobalBlock(const std::string& text);
