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
    // --lesson NAME: the demo runs in lessons-work/NAME/ at the repository's
    // root, on the learner's Vantrel.glsl (the lesson's starting text when
    // there is none yet), and prints the lesson's check after each save.
    bool lesson = false;
    std::string lessonName;  // empty when --lesson ends the command line
    // --restart (with --lesson): the learner's file kept as
    // Vantrel.glsl.old and the lesson started afresh.
    bool restart = false;
    // --split: Gouraud left of a vertical divider, Phong right of it.
    bool split = false;
    // --difference: |picture of the file's programs - picture of the
    // programs of the file's start-up text|, amplified (a heat map). Of
    // --split and --difference the later one holds.
    bool difference = false;
    // --probe X,Y: the probe's JSON of that drawing-buffer pixel (from the
    // top left) on standard output after the first frame drawn with both
    // programs built, and after every rebuild. A malformed pixel is said
    // on standard error and leaves the probe off.
    bool probe = false;
    int probeX = 0;
    int probeY = 0;
    // --pictures DIR: the folder the panel's "Save picture" writes its
    // numbered PNG files to; empty is the working directory.
    std::string pictures;
};

// Reads "X,Y" of two whole numbers 0 or more; false for anything else.
bool ParsePixel(const char* text, int& x, int& y);

CommandLine ParseCommandLine(int argc, const char* const* argv);
