// Lighting code that needs no GL context: the placement of the light array
// behind the global block, the eye-space light position, and the light
// slot precondition.
#include <gtest/gtest.h>

#include <ostream>

#include "lighting/PhongPrograms.h"
#include "lighting/PhongRecords.h"

namespace {

struct OffsetCase {
    int globalBlockSize;
    int alignment;
    int expectedOffset;
};

void PrintTo(const OffsetCase& c, std::ostream* os)
{
    *os << "block " << c.globalBlockSize << ", alignment " << c.alignment;
}

class LightArrayOffsetTest : public testing::TestWithParam<OffsetCase> {};

TEST_P(LightArrayOffsetTest, IsFirstAlignedOffsetNotBelowTheGlobalBlock)
{
    const OffsetCase& c = GetParam();
    EXPECT_EQ(LightArrayOffsetFor(c.globalBlockSize, c.alignment), c.expectedOffset);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LightArrayOffsetTest,
                         testing::Values(OffsetCase{48, 256, 256},  // gap up to the next unit
                                         OffsetCase{48, 16, 48},    // already aligned: no gap
                                         OffsetCase{0, 256, 256},   // failed build: one unit, not 0
                                         OffsetCase{0, 16, 16}, OffsetCase{1, 16, 16},
                                         OffsetCase{16, 16, 16}, OffsetCase{17, 16, 32},
                                         OffsetCase{257, 256, 512}));

TEST(SetPositionFromWorldTest, IdentityViewKeepsThePointAndClearsDirectional)
{
    PhLightData light;
    light.IsDirectional = true;
    Mat4d view;
    view.SetIdentity();
    light.SetPositionFromWorld(view, Vec3d(1.5, -2.0, 0.25));
    EXPECT_EQ(light.Position.x, 1.5);
    EXPECT_EQ(light.Position.y, -2.0);
    EXPECT_EQ(light.Position.z, 0.25);
    EXPECT_FALSE(light.IsDirectional);
}

TEST(SetPositionFromWorldTest, AppliesTheViewMatrixAsAPoint)
{
    PhLightData light;
    Mat4d view;
    view.SetIdentity();
    view.Translate(0.0, 0.0, -10.0);
    view.Scale(2.0, 2.0, 2.0);
    light.SetPositionFromWorld(view, Vec3d(1.0, 2.0, 3.0));
    EXPECT_DOUBLE_EQ(light.Position.x, 2.0);
    EXPECT_DOUBLE_EQ(light.Position.y, 4.0);
    EXPECT_DOUBLE_EQ(light.Position.z, -4.0);
}

// The precondition is checked before anything touches GL.
TEST(PhLightDataUploadDeathTest, SlotOutsideZeroToSevenFailsTheAssertion)
{
    const PhLightData light;
    EXPECT_DEATH(light.Upload(-1), "0<=lightNumber && lightNumber < phMaxNumLights");
    EXPECT_DEATH(light.Upload(phMaxNumLights), "0<=lightNumber && lightNumber < phMaxNumLights");
}

}  // namespace
