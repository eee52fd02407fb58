// The records of a build as the JSON the web page reads (the page marks
// the editor's lines and colours the console from it, never from the
// console's wording). Plain C++, so desktop tests check the escaping.
//
// Every string is escaped so that any input gives parseable JSON: '"',
// '\\', every byte below 0x20 and 0x7F as \u00XX, and every byte that is
// not part of a valid UTF-8 sequence as \uFFFD. Only the first
// kMaxJsonRecords records are written; "omitted" counts the rest.
#pragma once

#include <string>

#include "lighting/BuildRecords.h"

constexpr int kMaxJsonRecords = 1000;

// Appends `bytes` to `out` as one JSON string, quotes included.
void AppendJsonString(std::string& out, const std::string& bytes);

// {"build", "file", "records", "logs", "omitted", "programs", "rebuilt"}
// for `records`, the shader file named `fileName`.
std::string BuildRecordsJson(const LightingBuildRecords& records, const std::string& fileName);
