// The demo's command line: the one place that reads main's arguments.
// Arguments the demo does not know are ignored, as the demo without
// options always ignored every argument.
#pragma once

#include <string>

struct CommandLine {
    // --file-lines: every shader error that names a line of Vantrel.glsl
    // is also printed as PATH:LINE: after the log it came from, the form
    // editors jump to.
    bool fileLines = false;
    // --panel: the parameter panel drawn in the demo's window.
    bool panel = false;
    // --pictures DIR: the folder the panel's "Save picture" writes its
    // numbered PNG files to; empty is the working directory.
    std::string pictures;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);
