// A lesson's check: every view of the lesson drawn with the learner's
// programs and with the reference programs (built from the shipped file),
// under the lesson's table values, and the pixels that differ counted.
#pragma once

#include <string>

#include "app/lessons/LessonFile.h"
#include "app/lessons/LessonTerms.h"
#include "app/programs/QuietPrograms.h"

// The pixel that differs most over all views of a check.
struct LessonWorstPixel {
    bool found = false;  // false: no pixel differs beyond the channel tolerance
    LessonView view = LessonView::phong;
    int x = 0;  // from the picture's top left, as the probe counts
    int y = 0;
    int width = 0;  // the picture's size
    int height = 0;
    int difference = 0;  // the largest channel difference there, in 1/255
};

struct LessonCheckResult {
    long differingPixels = 0;  // over all views
    long pixels = 0;           // over all views
    bool passes = false;       // the differing share is within the lesson's tolerance
    LessonWorstPixel worst;
    // Of a failed check only: the term that differs most at the worst pixel.
    LessonTermDifference term;
};

// Draws the lesson's views with both pairs and, when the check fails,
// measures the terms at the worst pixel; the table's values, the
// animation phase and the demo's programs are what they were afterwards
// (the table's changes reach GL at the next frame).
LessonCheckResult CheckLesson(const Lesson& lesson, const LessonProgramPair& learner,
                              const LessonProgramPair& reference);

// "matches the shipped shaders\n", or "N pixels differ; at this pixel your
// specular term is 0.00, the model's 0.42\n" ("N pixels differ\n" alone
// when no single term differs at the worst pixel).
std::string LessonResultLine(const LessonCheckResult& result);
