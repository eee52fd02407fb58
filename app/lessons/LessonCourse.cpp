// Loading lessons/index and the lesson files it names.
#include "app/lessons/LessonCourse.h"

#include <fstream>
#include <sstream>

// Turns an index into a course. LoadLessonCourse walks the index line by line, fetches each named
// lesson with ReadTextFile and passes its text, together with the shipped text, to ReadLesson. A
// line that names a lesson ends either as a loaded lesson or as a recorded problem, so one bad
// entry does not stop the rest. FindLesson serves the duplicate check during loading as well as
// callers afterwards.
bool ReadTextFile(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    text = bytes.str();
    return true;
}

namespace {

// A name of the index: letters, digits, '-' and '_', so that it is a file
// name and a folder name of lessons-work/ everywhere.
bool IsLessonName(const std::string& name)
{
    if (name.empty()) {
        return false;
    }
    for (char c : name) {
        const bool fits = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!fits) {
            return false;
        }
    }
    return true;
}

}  // namespace

LessonCourse LoadLessonCourse(const std::string& lessonsFolder, const std::string& shippedText)
{
    LessonCourse course;
    const std::string indexPath = lessonsFolder + "/index";
    std::string index;
    if (!ReadTextFile(indexPath, index)) {
        course.problems.push_back({indexPath, 0, "cannot be read"});
        return course;
    }
    std::istringstream lines(index);
    std::string line;
    for (int number = 1; std::getline(lines, line); number++) {
        std::istringstream words(line);
        std::string name;
        std::string extra;
        // A one-word line leaves `extra` empty. A carriage return at the end counts as a blank
        // here, so an index with CRLF line ends reads the same.
        words >> name >> extra;
        if (name.empty() || name[0] == '#') {
            continue;  // empty lines and comments
        }
        if (!IsLessonName(name) || !extra.empty()) {
            course.problems.push_back(
                {indexPath, number, "a lesson name is one word of letters, digits, - and _"});
            continue;
        }
        // Only loaded lessons are searched, so a name whose first entry failed is read again here.
        if (FindLesson(course, name) != nullptr) {
            course.problems.push_back({indexPath, number, "lesson " + name + " is listed twice"});
            continue;
        }
        const std::string path = lessonsFolder + "/" + name + ".lesson";
        std::string text;
        if (!ReadTextFile(path, text)) {
            course.problems.push_back({indexPath, number, "no lesson file " + path});
            continue;
        }
        Lesson lesson;
        lesson.name = name;
        LessonProblem problem;
        if (ReadLesson(text, path, shippedText, lesson, problem)) {
            course.lessons.push_back(lesson);
        } else {
            course.problems.push_back(problem);
        }
    }
    return course;
}

// The pointer leads into `course.lessons`, so it holds only while that course lives and its vector
// is unchanged.
const Lesson* FindLesson(const LessonCourse& course, const std::string& name)
{
    for (const Lesson& lesson : course.lessons) {
        if (lesson.name == name) {
            return &lesson;
        }
    }
    return nullptr;
}
