// Lesson files read without GL: a malformed file of each kind is left out
// with a message naming its file and line, and the lessons beside it load.
#include <gtest/gtest.h>

#include <string>

#include "app/lessons/LessonCourse.h"
#include "tests/support/TestFiles.h"

namespace {

// A small shader file of two blocks, the lessons' "shipped" text here.
const char* const kShipped =
    "#beginglsl vertexshader first\n"
    "void main()\n"
    "{\n"
    "    gl_Position = vec4(0.0);\n"
    "}\n"
    "#endglsl\n"
    "#beginglsl codeblock second\n"
    "float term() { return 1.0; }\n"
    "#endglsl\n";

// A lesson that loads; each case below breaks one line of it.
const char* const kGoodLesson =
    "title: A lesson\n"
    "set: shading.specular = off\n"
    "check: phong, 0.001\n"
    "\n"
    "Some text.\n"
    "#change second\n"
    "float term() { return 1.0; }\n"
    "#into\n"
    "float term() { return 0.0; }\n"
    "#endchange\n"
    "#solution second\n"
    "float term() { return 0.0; }\n"
    "#into\n"
    "float term() { return 2.0 - 1.0; }\n"
    "#endsolution\n";

// Returns kGoodLesson with the first occurrence of `from` replaced by `to`. If `from` is absent
// the test is marked as failed and the text comes back unchanged, so a case that no longer matches
// the good lesson cannot go unnoticed.
std::string With(const std::string& from, const std::string& to)
{
    std::string text = kGoodLesson;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(LessonFile, GoodLessonGivesItsTextsAndSettings)
{
    ScratchDir dir;
    dir.WriteFile("index", "good\n");
    dir.WriteFile("good.lesson", kGoodLesson);
    const LessonCourse course = LoadLessonCourse(dir.Path(), kShipped);
    // Stops here if anything was reported; the message reads problems[0] only when the list is not
    // empty.
    ASSERT_TRUE(course.problems.empty()) << LessonProblemLine(course.problems[0]);
    ASSERT_EQ(course.lessons.size(), 1u);
    const Lesson& lesson = course.lessons[0];
    EXPECT_EQ(lesson.title, "A lesson");
    EXPECT_EQ(lesson.text, "Some text.\n");
    ASSERT_EQ(lesson.settings.size(), 1u);
    EXPECT_EQ(lesson.settings[0].name, "shading.specular");
    EXPECT_FALSE(lesson.settings[0].value.IsOn());
    ASSERT_EQ(lesson.views.size(), 1u);
    EXPECT_EQ(lesson.views[0], LessonView::phong);
    EXPECT_DOUBLE_EQ(lesson.tolerance, 0.001);
    // The starting text is the whole shipped file with the #change applied, not just the edited
    // block. Both literals are 10 characters long, which is the length passed to replace.
    std::string expected = kShipped;
    expected.replace(expected.find("return 1.0"), 10, "return 0.0");
    EXPECT_EQ(lesson.startingText, expected);
    // The solution edits the starting text, so the expected text is built on from the previous
    // one: 1.0 became 0.0 and now becomes 2.0 - 1.0.
    expected.replace(expected.find("return 0.0"), 10, "return 2.0 - 1.0");
    EXPECT_EQ(lesson.secondSolution, expected);
    // Reading tries the value on the table and puts it back.
    ParamValue specular;
    // The lesson turns this parameter off, so finding it on shows that loading left no trace in
    // the table.
    ASSERT_TRUE(GetParameter("shading.specular", specular));
    EXPECT_TRUE(specular.IsOn());
}

// Each case breaks the good lesson in one place and gives the line and part of the message
// expected for it.
TEST(LessonFile, EachMalformedLessonIsLeftOutWithItsLineAndTheOthersLoad)
{
    const struct {
        const char* name;
        std::string text;
        int line;
        const char* message;
    } cases[] = {
        {"unknown-key", With("title:", "tilte:"), 1, "unknown key \"tilte\""},
        {"no-block-name", With("#change second\n", "#change\n"), 6,
         "#change needs the name of the block"},
        {"missing-block", With("#change second\n", "#change third\n"), 6,
         "no block \"third\" in the shipped shader file"},
        {"refused-value", With("shading.specular = off", "shading.meshResolution = 500"), 2,
         "the table refuses shading.meshResolution = 500"},
        {"unknown-parameter", With("shading.specular", "shading.specularity"), 2,
         "the table has no parameter \"shading.specularity\""},
        {"change-not-applying",
         With("#change second\nfloat term() { return 1.0; }",
              "#change second\nfloat term() { return 3.0; }"),
         6, "the lines before #into are not in block \"second\" of the shipped shader file"},
        {"solution-not-applying",
         With("float term() { return 0.0; }\n#into\nfloat term() { return 2.0",
              "float term() { return 5.0; }\n#into\nfloat term() { return 2.0"),
         11, "not in block \"second\" of the lesson's starting text"},
        {"section-in-section", With("#endchange\n", ""), 10,
         "\"#solution second\" inside the #change of line 6"},
        {"unclosed-solution", With("#endsolution\n", ""), 11, "#solution without #endsolution"},
        {"bad-view", With("check: phong,", "check: blinn,"), 3, "unknown view \"blinn\""},
    };
    ScratchDir dir;
    std::string index = "good\n";
    for (const auto& c : cases) {
        // The case name serves as index entry and file name, so the index order is the order of
        // the cases.
        index += std::string(c.name) + "\n";
        dir.WriteFile(std::string(c.name) + ".lesson", c.text);
    }
    // Good lessons stand before and after all the broken ones, which shows that a failure neither
    // drops what was loaded nor ends the reading.
    dir.WriteFile("index", index + "after\n");
    dir.WriteFile("good.lesson", kGoodLesson);
    dir.WriteFile("after.lesson", kGoodLesson);

    const LessonCourse course = LoadLessonCourse(dir.Path(), kShipped);
    ASSERT_EQ(course.lessons.size(), 2u);
    EXPECT_EQ(course.lessons[0].name, "good");
    EXPECT_EQ(course.lessons[1].name, "after");
    // One problem per broken file, in index order. The sizes must agree before the loop uses the
    // same i for both lists.
    ASSERT_EQ(course.problems.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); i++) {
        const LessonProblem& problem = course.problems[i];
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(problem.path, dir.Path() + "/" + cases[i].name + ".lesson");
        EXPECT_EQ(problem.line, cases[i].line);
        // Looks for a fragment only, so the wording around it may change without breaking the
        // test.
        EXPECT_NE(problem.message.find(cases[i].message), std::string::npos) << problem.message;
        // The printed form is path:line: message with a newline at the end.
        EXPECT_EQ(LessonProblemLine(problem), problem.path + ":" + std::to_string(cases[i].line) +
                                                  ": " + problem.message + "\n");
    }
}

// Problems in the index itself carry the path of the index, not that of a lesson file.
TEST(LessonFile, IndexProblemsNameTheIndexLine)
{
    ScratchDir dir;
    dir.WriteFile("index", "# a comment\n\ngood\nmissing\ngood\nbad/name\n");
    dir.WriteFile("good.lesson", kGoodLesson);
    const LessonCourse course = LoadLessonCourse(dir.Path(), kShipped);
    // The repeated entry is reported but does not load a second copy, and the first one stays.
    ASSERT_EQ(course.lessons.size(), 1u);
    const struct {
        int line;
        const char* message;
    } expected[] = {{4, "no lesson file"}, {5, "listed twice"}, {6, "one word of letters"}};
    ASSERT_EQ(course.problems.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); i++) {
        EXPECT_EQ(course.problems[i].path, dir.Path() + "/index");
        EXPECT_EQ(course.problems[i].line, expected[i].line);
        EXPECT_NE(course.problems[i].message.find(expected[i].message), std::string::npos)
            << course.problems[i].message;
    }
}

}  // namespace
