// The course's entry points for the web page's Lessons tab: the course read
// from the page's copies of lessons/ by the same parser as the desktop's,
// a lesson started (its table values applied, its starting text handed
// back), the check of the programs the demo draws with now against the
// served shader file, and the shipped blocks for "Show the solution". Every
// answer is JSON text, valid until the next call of the same function.
// Called from the page's script between frames.
//
// Part of the web build only, linked straight into the demo like the
// other entry points of the page.
#include <emscripten.h>

#include <string>

#include "app/lessons/LessonCheck.h"
#include "app/lessons/LessonCourse.h"
#include "app/programs/ShaderTextBlocks.h"
#include "json/JsonText.h"

namespace {

// Where the page puts its fetched copies of lessons/index and the lesson
// files in the demo's file system.
const char* const kLessonsFolder = "/lessons";

// Module-level state of the course in the page.
LessonCourse course;
std::string shippedText;
LessonProgramPair referencePrograms;
std::string referenceFailure;
int activeLesson = -1;  // index into course.lessons, -1 outside the lessons

std::string listAnswer;
std::string startAnswer;
std::string checkAnswer;
std::string solutionAnswer;

const char* Answer(std::string& slot, const Json& value)
{
    slot = JsonText(value);
    return slot.c_str();
}

Json CourseJson()
{
    Json lessons = Json::array();
    for (const Lesson& lesson : course.lessons) {
        lessons.push_back({{"name", lesson.name}, {"title", lesson.title}, {"text", lesson.text}});
    }
    Json problems = Json::array();
    for (const LessonProblem& problem : course.problems) {
        std::string line = LessonProblemLine(problem);
        line.pop_back();  // the line end
        problems.push_back(line);
    }
    return {{"lessons", lessons}, {"problems", problems}};
}

// The reference pair, built once from the served file.
bool ReferenceReady()
{
    if (referencePrograms.gouraudProgram == 0 && referenceFailure.empty()) {
        if (!BuildLessonPrograms(shippedText, referencePrograms, referenceFailure)) {
            referenceFailure = "the served Vantrel.glsl does not build (" + referenceFailure + ")";
        }
    }
    return referencePrograms.gouraudProgram != 0;
}

Json CheckJson(const Lesson& lesson, const LessonCheckResult& result)
{
    std::string line = LessonResultLine(result);
    line.pop_back();
    Json answer = {{"lesson", lesson.name},
                   {"passes", result.passes},
                   {"line", line},
                   {"differingPixels", result.differingPixels},
                   {"pixels", result.pixels}};
    answer["worst"] = nullptr;
    if (result.worst.found) {
        answer["worst"] = {{"x", result.worst.x},
                           {"y", result.worst.y},
                           {"width", result.worst.width},
                           {"height", result.worst.height},
                           {"gouraud", result.worst.view == LessonView::gouraud}};
    }
    answer["term"] = nullptr;
    if (result.term.found) {
        answer["term"] = {{"name", result.term.term},
                          {"yours", JsonNumber(result.term.yours)},
                          {"model", JsonNumber(result.term.model)}};
    }
    return answer;
}

}  // namespace

extern "C" {

// Reads the course from /lessons against `shipped`, the served
// Vantrel.glsl: {"lessons": [{name, title, text}], "problems": ["PATH:LINE:
// MESSAGE"]}. A lesson with a problem is left out; the others load.
EMSCRIPTEN_KEEPALIVE const char* glintara_lessons_load(const char* shipped)
{
    if (shippedText != shipped) {
        DeleteLessonPrograms(referencePrograms);
        referenceFailure.clear();
    }
    shippedText = shipped;
    course = LoadLessonCourse(kLessonsFolder, shippedText);
    activeLesson = -1;
    return Answer(listAnswer, CourseJson());
}

// The course as the last load read it.
EMSCRIPTEN_KEEPALIVE const char* glintara_lessons_list()
{
    return Answer(listAnswer, CourseJson());
}

// Starts lesson `name`: the table at its start values with the lesson's
// settings made. {"started": true, "text": the starting text}, or
// {"started": false, "problem": why}.
EMSCRIPTEN_KEEPALIVE const char* glintara_lesson_start(const char* name)
{
    for (std::size_t i = 0; i < course.lessons.size(); i++) {
        if (course.lessons[i].name == name) {
            activeLesson = static_cast<int>(i);
            ApplyLessonSettings(course.lessons[i]);
            return Answer(startAnswer,
                          {{"started", true}, {"text", course.lessons[i].startingText}});
        }
    }
    return Answer(startAnswer, {{"started", false},
                                {"problem", std::string("no lesson ") + name + " in the course"}});
}

// Leaves the lessons: the table keeps its values.
EMSCRIPTEN_KEEPALIVE void glintara_lesson_leave()
{
    activeLesson = -1;
}

// The started lesson's check of the programs the demo draws with now:
// {"lesson", "passes", "line" (as the desktop prints it), "differingPixels",
// "pixels", "worst": {x, y (from the top left), width, height, gouraud} or
// null, "term": {name, yours, model} or null}, or {"problem": why}.
EMSCRIPTEN_KEEPALIVE const char* glintara_lesson_check()
{
    if (activeLesson < 0) {
        return Answer(checkAnswer, {{"problem", "no lesson is started"}});
    }
    if (!ReferenceReady()) {
        return Answer(checkAnswer, {{"problem", referenceFailure}});
    }
    const LessonProgramPair learner = DemoLessonPrograms();
    if (learner.gouraudProgram == 0 || learner.phongProgram == 0) {
        return Answer(checkAnswer, {{"problem", "both programs must build before a check"}});
    }
    const Lesson& lesson = course.lessons[static_cast<std::size_t>(activeLesson)];
    return Answer(checkAnswer, CheckJson(lesson, CheckLesson(lesson, learner, referencePrograms)));
}

// `text` with every block the started lesson changes put back as the
// served file has it: {"text": ...}, or {"problem": why}.
EMSCRIPTEN_KEEPALIVE const char* glintara_lesson_solution(const char* text)
{
    if (activeLesson < 0) {
        return Answer(solutionAnswer, {{"problem", "no lesson is started"}});
    }
    std::string solved = text;
    for (const std::string& block :
         course.lessons[static_cast<std::size_t>(activeLesson)].changedBlocks) {
        std::string shipped;
        if (!BlockText(shippedText, block, shipped) || !ReplaceBlockText(solved, block, shipped)) {
            return Answer(solutionAnswer, {{"problem", "the text has no block " + block}});
        }
    }
    return Answer(solutionAnswer, {{"text", solved}});
}
}
