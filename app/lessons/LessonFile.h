// A lesson file: what a teacher writes by hand, read into a Lesson.
//
//   title: Lambert's diffuse term            header: key: value lines up
//   set: shading.specular = off              to the first empty line
//   check: gouraud phong, 0.001
//
//   Markdown text for the learner ...
//
//   #change calcPhongLighting                lines of the shipped block ...
//   ...
//   #into                                    ... become these in the
//   ...                                      starting text
//   #endchange
//
//   #solution calcPhongLighting              lines of the starting text ...
//   ...
//   #into                                    ... and another correct way
//   ...                                      to write them
//   #endsolution
//
// Keys: title (once), set (any number: a parameter of the table and its
// value), check (once: the programs the pictures are compared with, and
// the share of pixels allowed to differ). The reference is always the
// shipped shader file. Reading prints nothing: a problem comes back as a
// record naming the file and line.
#pragma once

#include <string>
#include <vector>

#include "app/params/Parameters.h"

struct LessonSetting {
    std::string name;  // a parameter of the table, "lights[0].attenuated"
    ParamValue value;
    int line = 0;
};

// A view of the check: the scene drawn with one of the two programs.
enum class LessonView { gouraud, phong };

struct Lesson {
    std::string name;  // as lessons/index lists it
    std::string path;  // the lesson file, as messages name it
    std::string title;
    std::string text;  // the Markdown between the header and the first section
    std::vector<LessonSetting> settings;
    std::vector<LessonView> views;
    double tolerance = 0.0;                  // share of pixels that may differ by more than 2/255
    std::string startingText;                // the shipped file with the #change sections made
    std::string secondSolution;              // the starting text with the #solution sections made
    std::vector<std::string> changedBlocks;  // named by a #change, in order, each once
};

struct LessonProblem {
    std::string path;
    int line = 0;
    std::string message;
};
// "PATH:LINE: MESSAGE\n", the form editors jump to.
std::string LessonProblemLine(const LessonProblem& problem);

// Reads `fileText` (the lesson file `path`) against `shippedText`, the
// shipped shader file. Values are tried on the parameter table and put
// back. False, with `problem` filled, at the first thing wrong.
bool ReadLesson(const std::string& fileText, const std::string& path,
                const std::string& shippedText, Lesson& lesson, LessonProblem& problem);

// The table at its start values with the lesson's settings made.
void ApplyLessonSettings(const Lesson& lesson);
