// The records of a build as the JSON the web page reads (the page marks
// the editor's lines and colours the console from it, never from the
// console's wording). Plain C++, so desktop tests check the escaping.
//
// Every string goes through the demo's one JSON rule (json/JsonText.h):
// control bytes escaped, bytes that are no valid UTF-8 replaced by U+FFFD,
// so any input gives parseable JSON. Only the first kMaxJsonRecords
// records are written; "omitted" counts the rest. "console" pairs each
// printed line (up to kMaxJsonConsoleLines) with its record.
#pragma once

#include <string>

#include "lighting/BuildRecords.h"

constexpr int kMaxJsonRecords = 1000;
constexpr int kMaxJsonConsoleLines = 5000;

// Appends `bytes` to `out` as one JSON string, quotes included.
void AppendJsonString(std::string& out, const std::string& bytes);

// {"build", "file", "records", "logs", "omitted", "programs", "rebuilt",
// "console": [{"stream", "record"}], "reload": the reload line or null}
// for `records`, the shader file named `fileName`.
std::string BuildRecordsJson(const LightingBuildRecords& records, const std::string& fileName);
