// The meshes' programming-error guards, with their exact assertion texts.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/GlGeomCylinder.h"
#include "geometry/GlGeomSphere.h"

namespace {

// Checks that misuse of the meshes stops the program at an assertion. EXPECT_DEATH runs its
// statement in a child process and matches the pattern against what that prints on stderr, so the
// mesh here survives to be used again. The build must keep assert enabled.
TEST(MeshDeathTest, RenderBeforeSetUpFailsItsAssertion)
{
    GlGeomSphere sphere(3, 3);
    EXPECT_DEATH(sphere.Render(),
                 "GlGeomSphere::InitializeAttribLocations must be called before rendering!");
    GlGeomCylinder cylinder(3, 1, 1);
    EXPECT_DEATH(cylinder.Render(),
                 "GlGeomCylinder::InitializeAttribLocations must be called before rendering!");
}

TEST(MeshDeathTest, FillRejectsAMissingPositionOrStride)
{
    // Real arrays, so that the bad stride or offset is the one thing wrong with the call.
    std::vector<float> vertices(1000);
    std::vector<unsigned int> elements(1000);
    GlGeomSphere sphere(3, 3);
    // First a zero stride with a good offset, then a good stride with offset -1, so both halves of
    // the condition are tested.
    EXPECT_DEATH(sphere.FillVertexAndIndexData(vertices.data(), elements.data(), 0, 3, 6, 0),
                 "vertPosOffset >= 0 && stride>0");
    EXPECT_DEATH(sphere.FillVertexAndIndexData(vertices.data(), elements.data(), -1, 3, 6, 8),
                 "vertPosOffset >= 0 && stride>0");
    GlGeomCylinder cylinder(3, 1, 1);
    // The cylinder's text has spaces around the last >, the sphere's has none.
    EXPECT_DEATH(cylinder.FillVertexAndIndexData(vertices.data(), elements.data(), 0, 3, 6, 0),
                 "vertPosOffset >= 0 && stride > 0");
    EXPECT_DEATH(cylinder.FillVertexAndIndexData(vertices.data(), elements.data(), -1, 3, 6, 8),
                 "vertPosOffset >= 0 && stride > 0");
}

}  // namespace
