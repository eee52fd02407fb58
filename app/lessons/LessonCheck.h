// A lesson's check: every view of the lesson drawn with the learner's
// programs and with the reference programs (built from the shipped file),
// under the lesson's table values, and the pixels that differ counted.
#pragma once

#include <string>

#include "app/lessons/LessonFile.h"
#include "app/programs/QuietPrograms.h"

struct LessonCheckResult {
    long differingPixels = 0;  // over all views
    long pixels = 0;           // over all views
    bool passes = false;       // the differing share is within the lesson's tolerance
};

// Draws the lesson's views with both pairs; the table's values, the
// animation phase and the demo's programs are what they were afterwards
// (the table's changes reach GL at the next frame).
LessonCheckResult CheckLesson(const Lesson& lesson, const LessonProgramPair& learner,
                              const LessonProgramPair& reference);

// "matches the shipped shaders\n" or "N pixels differ\n".
std::string LessonResultLine(const LessonCheckResult& result);
