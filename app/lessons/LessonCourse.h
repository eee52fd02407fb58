// The course: lessons/index lists the lesson names in order, and each name
// is the file lessons/NAME.lesson. A lesson with a problem is left out
// with its problem kept; the others load.
#pragma once

#include <string>
#include <vector>

#include "app/lessons/LessonFile.h"

struct LessonCourse {
    std::vector<Lesson> lessons;          // in the order of the index
    std::vector<LessonProblem> problems;  // one per lesson left out, or the index's
};

// Reads `lessonsFolder`/index and every lesson it names against
// `shippedText`. Prints nothing.
LessonCourse LoadLessonCourse(const std::string& lessonsFolder, const std::string& shippedText);

// The lesson of that name, or nullptr.
const Lesson* FindLesson(const LessonCourse& course, const std::string& name);

// Reads a whole file; false when it cannot be opened.
bool ReadTextFile(const std::string& path, std::string& text);
