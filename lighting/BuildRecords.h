// The records of one build of the lighting programs (the start-up's or a
// rebuild's): every loader, compile, link and layout record with the
// program it belongs to, the driver logs, and which programs draw after
// it. The latest build's records stay for the web page to read.
//
// Every console line of a build comes from its records through the one
// printer (shadermgr/BuildConsole.h) and is kept with the record it
// belongs to. With a file-line path set, every compile and link record
// that names a line of the file is also printed, right after the log it
// came from, in the form editors jump to:
//   PATH:LINE: error: MESSAGE [block NAME, Gouraud program]
// (warning: for a warning). A rebuild ends with its one reload line.
#pragma once

#include <string>
#include <vector>

#include "shadermgr/BuildDiagnostics.h"

enum class LightingProgram { none, gouraud, phong };
// "Gouraud", "Phong", or "" for none.
const char* LightingProgramName(LightingProgram program);

struct BuildRecord {
    GlShaderMgr::Diagnostic diagnostic;  // its log indexes LightingBuildRecords::logs
    LightingProgram program = LightingProgram::none;
};

struct BuildLog {
    GlShaderMgr::DriverLog log;
    LightingProgram program = LightingProgram::none;
};

struct LightingBuildRecords {
    int build = 0;  // 1 for the start-up's build, then one more per rebuild
    std::vector<BuildRecord> records;
    std::vector<BuildLog> logs;
    bool gouraudDraws = false;    // a working Gouraud program draws after the build
    bool phongDraws = false;      // a working Phong program draws after the build
    bool gouraudRebuilt = false;  // this build put a new Gouraud program in place
    bool phongRebuilt = false;    // this build put a new Phong program in place
    // Every line the build printed, in order, each with the index of its
    // record in `records` (-1: the reload line).
    std::vector<GlShaderMgr::ConsoleLine> console;
    // A rebuild's "Vantrel.glsl reloaded: ..." line, without its line feed,
    // once printed; empty for the start-up's build.
    std::string reloadLine;
};

// Moves what `diagnostics` holds (records, logs and the lines they
// printed) into `records` as records of `program`, and prints the file
// lines of those that name one.
void AddBuildRecords(GlShaderMgr::Diagnostics&& diagnostics, LightingProgram program,
                     LightingBuildRecords& records);

// The path the file lines name the shader file by; empty (the default)
// prints none.
void SetFileLinePath(const std::string& path);

// Numbers `records` as the next build and keeps it as the latest.
void KeepLatestBuildRecords(LightingBuildRecords&& records);
const LightingBuildRecords& LatestBuildRecords();

// The reload line of a rebuild with `records`' rebuilt flags, e.g.
// "Vantrel.glsl reloaded: Gouraud program rebuilt, Phong program kept."
std::string ReloadLineOf(const LightingBuildRecords& records);
// Prints the latest build's reload line on standard output and keeps it
// with that build's console lines.
void PrintReloadLine();
