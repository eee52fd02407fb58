// Console output shared by the registry and the loader of GlShaderMgr:
// whole lines on standard error, kept in order with standard output.
#pragma once

#include <string>

namespace GlShaderMgr {

// Writes every byte of `text` (NUL bytes of a name included), then a line
// feed, on standard error and flushes it. Standard output is flushed first
// so that a terminal showing both streams shows the lines in the order the
// program wrote them.
void PrintErrorLine(const std::string& text);

}  // namespace GlShaderMgr
