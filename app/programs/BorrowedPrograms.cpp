// The swap of the demo's program pair for another and back.
#include "app/programs/BorrowedPrograms.h"

#include "app/ProgramState.h"

BorrowedPrograms::BorrowedPrograms(const LessonProgramPair& pair)
    : gouraudProgram(PhongPrograms.gouraudProgram),
      phongProgram(PhongPrograms.phongProgram),
      gouraud(PhongPrograms.gouraud),
      phong(PhongPrograms.phong)
{
    PhongPrograms.gouraudProgram = pair.gouraudProgram;
    PhongPrograms.phongProgram = pair.phongProgram;
    PhongPrograms.gouraud = pair.gouraud;
    PhongPrograms.phong = pair.phong;
    // A borrowed pair follows the framebuffer's size only through this.
    SendProjection(pair.gouraudProgram, pair.gouraud.projectionMatrixLoc);
    SendProjection(pair.phongProgram, pair.phong.projectionMatrixLoc);
    SelectActiveModelviewLoc();
}

BorrowedPrograms::~BorrowedPrograms()
{
    PhongPrograms.gouraudProgram = gouraudProgram;
    PhongPrograms.phongProgram = phongProgram;
    PhongPrograms.gouraud = gouraud;
    PhongPrograms.phong = phong;
    SelectActiveModelviewLoc();
}
