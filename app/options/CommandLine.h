// The demo's command line: the one place that reads main's arguments.
// Arguments the demo does not know are ignored, as the demo without
// options always ignored every argument.
#pragma once

struct CommandLine {
    // --file-lines: every shader error that names a line of Vantrel.glsl
    // is also printed as PATH:LINE: after the log it came from, the form
    // editors jump to.
    bool fileLines = false;
    // --panel: the parameter panel drawn in the demo's window.
    bool panel = false;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);
