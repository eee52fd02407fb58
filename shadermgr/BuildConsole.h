// The one printer of a build's console text: every loader, registry,
// compile, link and layout message, and the file lines and reload line
// after them, reach standard output or standard error through here, each
// line kept with the record it belongs to.
//
// Each write flushes the other stream first and its own after, so that a
// terminal showing both streams shows the lines in the order written.
#pragma once

#include <string>
#include <vector>

#include "shadermgr/BuildDiagnostics.h"

namespace GlShaderMgr {

// Writes every byte of `text` (NUL bytes included) on `stream`, and keeps
// each of its lines in `console` as a line of record `record` (-1: none).
// `text` is whole lines, each ending in a line feed.
void PrintRecordLines(std::vector<ConsoleLine>& console, int record, ConsoleStream stream,
                      const std::string& text);

// Writes `lines` in order, each with a line feed, on their streams (one
// write per run of lines on one stream), and keeps them in `console`.
void PrintConsoleLines(std::vector<ConsoleLine>& console, std::vector<ConsoleLine> lines);

// Adds `record` to `diagnostics` and prints `text` for it on the record's
// stream. Returns the record's index.
int ReportRecord(Diagnostics& diagnostics, const Diagnostic& record, const std::string& text);

}  // namespace GlShaderMgr
