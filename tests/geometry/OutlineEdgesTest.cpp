// The outline edges that the web build draws as lines where the browser
// has no polygon mode: which triangles are kept as seen from the eye, the
// reversed winding of every second strip triangle, mirroring transforms,
// and where the eye stands in model coordinates.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/OutlineEdges.h"

namespace {

// A unit square in the plane z = 0, corners counter-clockwise seen from +z:
// 0 (0,0), 1 (1,0), 2 (1,1), 3 (0,1). Stride 4 floats, to catch a stride
// taken as 3.
const float kSquare[16] = {0, 0, 0, 9, 1, 0, 0, 9, 1, 1, 0, 9, 0, 1, 0, 9};
constexpr int kStride = 4;

const OutlineEye kEyeInFront{0.5, 0.5, 10.0, 1};
const OutlineEye kEyeBehind{0.5, 0.5, -10.0, 1};
const OutlineEye kEyeInFrontMirrored{0.5, 0.5, 10.0, -1};

std::vector<std::uint32_t> Edges(bool strip, const std::vector<std::uint32_t>& indices,
                                 const OutlineEye& eye, bool cull)
{
    std::vector<std::uint32_t> lines;
    AppendOutlineEdges(strip, indices.data(), static_cast<int>(indices.size()), kSquare, kStride,
                       eye, cull, lines);
    return lines;
}

struct EdgeCase {
    const char* what;
    bool strip;
    std::vector<std::uint32_t> indices;
    OutlineEye eye;
    bool cull;
    std::vector<std::uint32_t> lines;
};

class OutlineEdgesTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(OutlineEdgesTest, KeepsTheEdgesOfTheTrianglesSeenFromTheFront)
{
    const EdgeCase& c = GetParam();
    EXPECT_EQ(Edges(c.strip, c.indices, c.eye, c.cull), c.lines) << c.what;
}

void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << c.what;
}

// "counter-clockwise from the eye: kept" is CounterClockwiseFromTheEyeKept.
std::string CaseName(const ::testing::TestParamInfo<EdgeCase>& testCase)
{
    std::string name;
    bool wordStart = true;
    for (const char* p = testCase.param.what; *p != '\0'; p++) {
        if (std::isalnum(static_cast<unsigned char>(*p)) == 0) {
            wordStart = true;
        } else {
            name +=
                wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
            wordStart = false;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    Triangles, OutlineEdgesTest,
    ::testing::Values(
        EdgeCase{"counter-clockwise from the eye: kept",
                 false,
                 {0, 1, 2},
                 kEyeInFront,
                 true,
                 {0, 1, 1, 2, 2, 0}},
        EdgeCase{"clockwise from the eye: culled", false, {0, 2, 1}, kEyeInFront, true, {}},
        EdgeCase{"seen from behind: culled", false, {0, 1, 2}, kEyeBehind, true, {}},
        EdgeCase{"culling off: every triangle",
                 false,
                 {0, 2, 1, 0, 1, 2},
                 kEyeBehind,
                 false,
                 {0, 2, 2, 1, 1, 0, 0, 1, 1, 2, 2, 0}},
        EdgeCase{"a mirroring transform turns the winding",
                 false,
                 {0, 1, 2},
                 kEyeInFrontMirrored,
                 true,
                 {}},
        EdgeCase{"a mirroring transform keeps the other winding",
                 false,
                 {0, 2, 1},
                 kEyeInFrontMirrored,
                 true,
                 {0, 2, 2, 1, 1, 0}},
        EdgeCase{"a trailing partial triangle is ignored",
                 false,
                 {0, 1, 2, 3},
                 kEyeInFront,
                 true,
                 {0, 1, 1, 2, 2, 0}},
        // Strip 0 1 3 2: GL reads the triangles (0 1 3) and, wound the
        // other way round, (3 1 2); both face the eye in front.
        EdgeCase{"strip: every second triangle reversed, both front",
                 true,
                 {0, 1, 3, 2},
                 kEyeInFront,
                 true,
                 {0, 1, 1, 3, 3, 0, 3, 1, 1, 2, 2, 3}},
        EdgeCase{"strip seen from behind: nothing", true, {0, 1, 3, 2}, kEyeBehind, true, {}},
        EdgeCase{"strip with culling off from behind: all",
                 true,
                 {0, 1, 3, 2},
                 kEyeBehind,
                 false,
                 {0, 1, 1, 3, 3, 0, 3, 1, 1, 2, 2, 3}},
        EdgeCase{"strip triangle with a repeated index is skipped",
                 true,
                 {0, 1, 1, 2},
                 kEyeInFront,
                 false,
                 {}}),
    CaseName);

TEST(OutlineEyeTest, TheEyeOfAViewMatrixIsWhereTheCameraStands)
{
    // Translate(0, 0, -29): the camera 29 units up the z axis.
    const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -29, 1};
    OutlineEye eye{};
    ASSERT_TRUE(OutlineEyeFromModelview(view, eye));
    EXPECT_DOUBLE_EQ(eye.x, 0.0);
    EXPECT_DOUBLE_EQ(eye.y, 0.0);
    EXPECT_DOUBLE_EQ(eye.z, 29.0);
    EXPECT_EQ(eye.handedness, 1);
}

TEST(OutlineEyeTest, RotationScaleAndTranslationAreUndone)
{
    // Columns: x -> (0, 2, 0), y -> (-2, 0, 0), z -> (0, 0, 0.5): a quarter
    // turn about z with uneven scaling, then a translation by (1, 2, 3).
    const float modelview[16] = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 0.5f, 0, 1, 2, 3, 1};
    OutlineEye eye{};
    ASSERT_TRUE(OutlineEyeFromModelview(modelview, eye));
    // A * e + t = 0  =>  e = (-1, 0.5, -6).
    EXPECT_DOUBLE_EQ(eye.x, -1.0);
    EXPECT_DOUBLE_EQ(eye.y, 0.5);
    EXPECT_DOUBLE_EQ(eye.z, -6.0);
    EXPECT_EQ(eye.handedness, 1);
}

TEST(OutlineEyeTest, AMirrorHasNegativeHandednessAndAFlatteningHasNoEye)
{
    const float mirror[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    OutlineEye eye{};
    ASSERT_TRUE(OutlineEyeFromModelview(mirror, eye));
    EXPECT_EQ(eye.handedness, -1);

    const float flat[16] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_FALSE(OutlineEyeFromModelview(flat, eye));
}

}  // namespace
