// A program pair drawing in place of the demo's own for a while: the
// lessons' offscreen pictures and the difference view's reference frame
// draw the scene through the demo's frame with another pair in its place.
#pragma once

#include "app/programs/QuietPrograms.h"
#include "lighting/PhongPrograms.h"

// While it lives, PhongPrograms names `pair`'s programs and locations; the
// pair holds the current projection and the model-view location is the
// selected program's. Its end puts the demo's programs back and selects
// their model-view location again.
class BorrowedPrograms {
public:
    explicit BorrowedPrograms(const LessonProgramPair& pair);
    ~BorrowedPrograms();
    BorrowedPrograms(const BorrowedPrograms&) = delete;
    BorrowedPrograms& operator=(const BorrowedPrograms&) = delete;

private:
    unsigned int gouraudProgram;
    unsigned int phongProgram;
    PhongProgramLocations gouraud;
    PhongProgramLocations phong;
};
