// The self-test of the course: for every lesson that lessons/index lists,
// its starting text builds both programs, its check fails on that text by
// more than the lesson's tolerance, and passes on the shipped file and on
// the lesson's second solution, each drawn with the lesson's table values
// by the real driver. Run one lesson alone with
// --gtest_filter='Course/LessonSelfTest.*/NAME' ('-' in NAME written '_').
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/lessons/LessonCheck.h"
#include "app/lessons/LessonCourse.h"
#include "app/lessons/LessonPictures.h"
#include "app/programs/ShaderTextBlocks.h"
#include "tests/app/SceneTestSetup.h"
#include "tests/support/TestFiles.h"

namespace {

// The names the index lists, read when the tests are registered.
std::vector<std::string> IndexedLessonNames()
{
    std::vector<std::string> names;
    std::ifstream index(SourcePath("lessons/index"));
    std::string line;
    while (std::getline(index, line)) {
        std::istringstream words(line);
        std::string name;
        if (words >> name && name[0] != '#') {
            names.push_back(name);
        }
    }
    return names;
}

std::string TestNameOf(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    for (char& c : name) {
        c = c == '-' ? '_' : c;
    }
    return name;
}

class LessonSelfTest : public SceneStartTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SceneStartTest::SetUp());
        shipped = ReadWholeFile(SourcePath("data/Vantrel.glsl"));
        std::string failure;
        ASSERT_TRUE(BuildLessonPrograms(shipped, reference, failure)) << failure;
    }

    void TearDown() override
    {
        DeleteLessonPrograms(reference);
        SceneStartTest::TearDown();
    }

    // The check of `lesson` on the programs built from `text`.
    LessonCheckResult CheckText(const Lesson& lesson, const std::string& text, const char* what)
    {
        LessonProgramPair learner;
        std::string failure;
        if (!BuildLessonPrograms(text, learner, failure)) {
            ADD_FAILURE() << lesson.path << ": " << what << " does not build: " << failure;
            return LessonCheckResult();
        }
        const LessonCheckResult result = CheckLesson(lesson, learner, reference);
        DeleteLessonPrograms(learner);
        return result;
    }

    std::string shipped;
    LessonProgramPair reference;
};

TEST_P(LessonSelfTest, StartFailsAndBothSolutionsPass)
{
    const LessonCourse course = LoadLessonCourse(SourcePath("lessons"), shipped);
    for (const LessonProblem& problem : course.problems) {
        if (problem.path.find("/" + GetParam() + ".lesson") != std::string::npos) {
            ADD_FAILURE() << LessonProblemLine(problem);
        }
    }
    const Lesson* lesson = FindLesson(course, GetParam());
    ASSERT_NE(lesson, nullptr) << GetParam() << " does not load";

    const struct {
        const char* what;
        const std::string& text;
        bool passes;
    } cases[] = {
        {"the starting text", lesson->startingText, false},
        {"the shipped file", shipped, true},
        {"the second solution", lesson->secondSolution, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LessonCheckResult result = CheckText(*lesson, c.text, c.what);
        const double share =
            result.pixels > 0 ? static_cast<double>(result.differingPixels) / result.pixels : 1.0;
        EXPECT_GT(result.pixels, 0);
        EXPECT_EQ(result.passes, c.passes)
            << result.differingPixels << " of " << result.pixels << " pixels differ (share "
            << share << ", tolerance " << lesson->tolerance << ")";
        // A failed check points at a pixel and names the term that differs
        // there; a passing one names none.
        EXPECT_EQ(result.term.found, !c.passes) << LessonResultLine(result);
        if (!c.passes) {
            EXPECT_TRUE(result.worst.found);
            EXPECT_GT(result.worst.difference, kLessonChannelTolerance);
            EXPECT_NE(LessonResultLine(result).find("; at this pixel your " + result.term.term +
                                                    " term is "),
                      std::string::npos)
                << LessonResultLine(result);
        }
    }
    EXPECT_NE(lesson->secondSolution, shipped) << "the second solution is the shipped text";
}

// Wrong fixes a learner might save: each still fails, and the line names
// the term the fix gets wrong, with the learner's value measured from
// their own code. Attenuation is named through the term it multiplies.
TEST_F(LessonSelfTest, WrongFixFailsWithTheDifferingTermNamed)
{
    const LessonCourse course = LoadLessonCourse(SourcePath("lessons"), shipped);
    const struct {
        const char* lesson;
        const char* from;  // a line of the starting text ...
        const char* to;    // ... and the wrong fix put in its place
        const char* term;
    } cases[] = {
        {"diffuse", "            lightColor += diffuse * Lights[i].DiffuseColor;\n",
         "            lightColor += diffuse * Lights[i].DiffuseColor * max(nDotV, 0.0);\n",
         "diffuse"},
        {"reflection", "                base = 0.0;  // Phong r.v goes here\n",
         "                base = max(nDotL, 0.0);\n", "specular"},
        {"ambient", "    // The global ambient part goes here.\n",
         "    color += ambient * GlobalAmbientColor * 0.5;\n", "ambient"},
        {"attenuation", "            attenuation = 1.0;  // 1 / (Kc + Kl d + Kq d^2) goes here\n",
         "            attenuation = 1.0 / (Lights[i].ConstantAttenuation + d);\n", "diffuse"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lesson);
        const Lesson* lesson = FindLesson(course, c.lesson);
        ASSERT_NE(lesson, nullptr);
        std::string text = lesson->startingText;
        ASSERT_EQ(ReplaceLinesInBlock(text, "calcPhongLighting", c.from, c.to), BlockEdit::done);
        const LessonCheckResult result = CheckText(*lesson, text, "the wrong fix");
        EXPECT_FALSE(result.passes);
        ASSERT_TRUE(result.term.found) << LessonResultLine(result);
        EXPECT_EQ(result.term.term, c.term) << LessonResultLine(result);
        EXPECT_GT(std::abs(result.term.yours - result.term.model) * 255.0, kLessonChannelTolerance)
            << LessonResultLine(result);
        const std::string line = LessonResultLine(result);
        EXPECT_EQ(line.find(std::to_string(result.differingPixels) +
                            " pixels differ; at this pixel your " + result.term.term + " term is "),
                  0u)
            << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Course, LessonSelfTest, ::testing::ValuesIn(IndexedLessonNames()),
                         TestNameOf);

// The check leaves the table as it found it: a lesson taken on the desktop
// must not change what the learner set with the keys.
TEST_F(SceneStartTest, LessonCheckPutsTheTableBack)
{
    const std::string shipped = ReadWholeFile(SourcePath("data/Vantrel.glsl"));
    const LessonCourse course = LoadLessonCourse(SourcePath("lessons"), shipped);
    ASSERT_FALSE(course.lessons.empty());
    LessonProgramPair reference;
    std::string failure;
    ASSERT_TRUE(BuildLessonPrograms(shipped, reference, failure)) << failure;
    std::string reason;
    ASSERT_TRUE(SetParameter("shading.specular", ParamValue::Flag(false), reason));
    ASSERT_TRUE(SetParameter("view.azimuth", ParamValue::Scalar(40.0), reason));
    std::vector<ParamValue> before;
    for (int i = 0; i < NumParameters(); i++) {
        before.push_back(ParameterValueAt(i));
    }
    CheckLesson(course.lessons.front(), DemoLessonPrograms(), reference);
    for (int i = 0; i < NumParameters(); i++) {
        const ParamValue now = ParameterValueAt(i);
        for (int c = 0; c < 3; c++) {
            EXPECT_EQ(now.v[c], before[static_cast<std::size_t>(i)].v[c]) << ParameterAt(i).name;
        }
    }
    DeleteLessonPrograms(reference);
}

}  // namespace
