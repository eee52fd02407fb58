// The learner's folder, the reference programs and the result lines of
// the desktop's lesson mode.
#include "app/lessons/LessonDesktop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "app/lessons/LessonCheck.h"
#include "app/lessons/LessonCourse.h"

namespace {

// Module-level state of the lesson being taken.
Lesson activeLesson;
bool lessonActive = false;
std::string shippedText;
LessonProgramPair referencePrograms;
// Set before the build is tried, so a failed build is reported once and not again after every
// save.
bool referenceTried = false;

// Doubles the buffer until getcwd succeeds. Any failure is handled as a buffer that is too small,
// so the size limit is what ends the loop for other errors; the answer is then ".", which has no
// slash and lets FindRepository test that one folder only.
std::string WorkingDirectory()
{
    std::vector<char> folder(4096);
    while (getcwd(folder.data(), folder.size()) == nullptr) {
        if (folder.size() > (1u << 20)) {
            return ".";
        }
        folder.resize(folder.size() * 2);
    }
    return std::string(folder.data());
}

bool IsFile(const std::string& path)
{
    struct stat s;
    return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

bool IsRepository(const std::string& folder)
{
    return IsFile(folder + "/lessons/index") && IsFile(folder + "/data/Vantrel.glsl");
}

// The working directory's repository, so that a copy of the repository
// takes its own lessons; the source tree of the build for a demo started
// elsewhere.
bool FindRepository(std::string& root)
{
    std::string folder = WorkingDirectory();
    while (true) {
        if (IsRepository(folder)) {
            root = folder;
            return true;
        }
        // Cuts one folder off per round: "/home/a" becomes "/home", then "/", and the loop ends
        // after "/" itself was tested. The slash at position 0 needs its own case, because cutting
        // there would leave an empty string.
        const std::size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos || folder == "/") {
            break;
        }
        folder = slash == 0 ? "/" : folder.substr(0, slash);
    }
#ifdef GLINTARA_SOURCE_DIR
    if (IsRepository(GLINTARA_SOURCE_DIR)) {
        root = GLINTARA_SOURCE_DIR;
        return true;
    }
#endif
    return false;
}

// An existing path is good enough only when it is a folder. mkdir makes just the last part of a
// path, so the parent has to be made by an earlier call.
bool MakeFolder(const std::string& path)
{
    struct stat s;
    if (stat(path.c_str(), &s) == 0) {
        return S_ISDIR(s.st_mode);
    }
    return mkdir(path.c_str(), 0777) == 0;
}

bool WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Writes are buffered, so an error such as a full disk may show only at the flush; the
    // stream's state is read after it.
    return static_cast<bool>(file.flush());
}

void SayCannotStart(const std::string& why)
{
    // Pending standard output goes first, so that the two streams keep their order when they share
    // a terminal.
    fflush(stdout);
    fprintf(stderr, "Glintara: --lesson: %s\n", why.c_str());
    fflush(stderr);
}

// The learner's file: kept when it is there, unless a restart asks to set
// it aside first.
bool PlaceStartingText(const std::string& folder, bool restart)
{
    const std::string file = folder + "/Vantrel.glsl";
    // With `restart`, the rename takes the file away, so the second IsFile below finds nothing and
    // fresh text is written. A restart without an earlier file is the same as a first start.
    if (IsFile(file) && restart && std::rename(file.c_str(), (file + ".old").c_str()) != 0) {
        SayCannotStart("cannot keep " + file + " as " + file + ".old");
        return false;
    }
    if (IsFile(file)) {
        return true;
    }
    if (!WriteTextFile(file, activeLesson.startingText)) {
        SayCannotStart("cannot write " + file);
        return false;
    }
    return true;
}

void PrintResult()
{
    if (!referenceTried) {
        referenceTried = true;
        std::string failure;
        if (!BuildLessonPrograms(shippedText, referencePrograms, failure)) {
            SayCannotStart("the shipped shader file does not build (" + failure + "): no check");
        }
    }
    // A Gouraud program of 0 marks a pair that was not built; later saves then print no result
    // line.
    if (referencePrograms.gouraudProgram == 0) {
        return;
    }
    const LessonCheckResult result =
        CheckLesson(activeLesson, DemoLessonPrograms(), referencePrograms);
    fflush(stderr);
    fputs(LessonResultLine(result).c_str(), stdout);
    fflush(stdout);
}

}  // namespace

// Each step needs the one before it: the shipped text is read before the lessons that are checked
// against it, and the folder is made before the file in it. Problems of other lessons are printed
// but do not stop this one from starting.
bool EnterLessonFolder(const std::string& name, bool restart)
{
    std::string root;
    if (!FindRepository(root)) {
        SayCannotStart("no repository with lessons/index and data/Vantrel.glsl here or above");
        return false;
    }
    if (!ReadTextFile(root + "/data/Vantrel.glsl", shippedText)) {
        SayCannotStart("cannot read " + root + "/data/Vantrel.glsl");
        return false;
    }
    const LessonCourse course = LoadLessonCourse(root + "/lessons", shippedText);
    fflush(stdout);
    for (const LessonProblem& problem : course.problems) {
        fputs(LessonProblemLine(problem).c_str(), stderr);
    }
    const Lesson* lesson = FindLesson(course, name);
    if (lesson == nullptr) {
        SayCannotStart("no lesson " + name + " in " + root + "/lessons/index that loads");
        return false;
    }
    // A copy, because `lesson` points into the local `course`, which ends with this function.
    activeLesson = *lesson;
    const std::string folder = root + "/lessons-work/" + name;
    if (!MakeFolder(root + "/lessons-work") || !MakeFolder(folder)) {
        SayCannotStart("cannot make the folder " + folder);
        return false;
    }
    if (!PlaceStartingText(folder, restart)) {
        return false;
    }
    // Comes after all the paths built from `root` have been used; from here on, relative file
    // names resolve inside the learner's folder.
    if (chdir(folder.c_str()) != 0) {
        SayCannotStart("cannot enter " + folder);
        return false;
    }
    // Set only once every step has succeeded, so StartLessonChecks and CheckLessonAgain do nothing
    // without a lesson.
    lessonActive = true;
    return true;
}

void StartLessonChecks()
{
    if (!lessonActive) {
        return;
    }
    // Must come before PrintResult, so that the first check already draws under the lesson's table
    // values.
    ApplyLessonSettings(activeLesson);
    fflush(stderr);
    printf("\nLesson %s: %s\n\n%s\n", activeLesson.name.c_str(), activeLesson.title.c_str(),
           activeLesson.text.c_str());
    fflush(stdout);
    PrintResult();
}

void CheckLessonAgain()
{
    if (lessonActive) {
        PrintResult();
    }
}
