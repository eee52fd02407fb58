// A pair of lighting programs (Gouraud and Phong) that a lesson's check or
// a view draws the scene with: built quietly from a shader file's text, or the
// pair the demo draws with now.
//
// A quiet build prints nothing and leaves the code-block registry, the
// demo's programs and the uniform buffer alone: it splits the text into
// its blocks itself, joins each shader's blocks in the demo's order and
// compiles straight through GL. Its programs read the demo's uniform
// buffer, so their blocks must be laid out as the buffer holds them.
#pragma once

#include <string>

#include "lighting/PhongPrograms.h"

struct LessonProgramPair {
    unsigned int gouraudProgram = 0;
    unsigned int phongProgram = 0;
    PhongProgramLocations gouraud;
    PhongProgramLocations phong;
    bool owned = false;  // made by BuildLessonPrograms: deleted by DeleteLessonPrograms
};

// Both programs from `fileText`; false (nothing left behind) with the
// reason in `failure` when a block is missing, a shader does not compile,
// a program does not link, or the blocks are laid out otherwise than the
// uniform buffer. Needs the demo's scene set up (its uniform buffer).
bool BuildLessonPrograms(const std::string& fileText, LessonProgramPair& pair,
                         std::string& failure);
void DeleteLessonPrograms(LessonProgramPair& pair);

// The programs the demo draws with, borrowed (a program that failed to
// build is 0 there).
LessonProgramPair DemoLessonPrograms();
