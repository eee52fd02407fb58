// The desktop's --lesson NAME: the learner's folder lessons-work/NAME/ at
// the repository's root, the demo run in it, the lesson's text printed
// once, and the check's result printed after the start and every save.
#pragma once

#include <string>

// Finds the repository (the first folder, from the working directory up,
// that holds lessons/index and data/Vantrel.glsl; else the source tree the
// binary was built from), loads its course, makes lessons-work/NAME/ with
// the lesson's starting text as Vantrel.glsl unless the learner's file is
// there already (`restart`: kept as Vantrel.glsl.old, then started afresh)
// and makes that folder the working directory. False, after saying why on
// standard error, when the lesson cannot be started.
bool EnterLessonFolder(const std::string& name, bool restart);

// After the scene is set up: the lesson's text and the first result.
void StartLessonChecks();
// After each save of the learner's file was rebuilt: the result line.
void CheckLessonAgain();
