// Over many resolutions and both vertex numberings (with and without the
// seam copy): every index names a vertex, every vertex is used, and every
// triangle turns counter-clockwise seen from outside, which under the GL
// defaults makes the outside the front face.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/geometry/MeshTestData.h"

namespace {

// Each test fills a mesh for one resolution and one attribute layout, then passes it to
// ExpectClosedCounterClockwise together with a lambda that gives the outward direction. That check
// crosses two edges of each triangle and requires the result to lean towards that direction.
// Positions are widened to double first, so the products of the short edges of fine meshes are not
// rounded to single precision. A fatal assertion leaves only the function it stands in, so the
// tests ask HasFatalFailure after each mesh and stop there.
struct Vec3d {
    double x, y, z;
};

Vec3d ToDouble(Vec3f v)
{
    return {v.x, v.y, v.z};
}

Vec3d Sub(Vec3d a, Vec3d b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Right-handed: (1,0,0) x (0,1,0) is (0,0,1), so the edges of a counter-clockwise triangle give a
// normal towards the viewer.
Vec3d Cross(Vec3d a, Vec3d b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(Vec3d a, Vec3d b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// outward(first element of the triangle, centroid) gives the direction the
// triangle must face.
template <typename Outward>
void ExpectClosedCounterClockwise(const MeshData& data, const std::string& name, Outward outward)
{
    // Must hold before the loop, which steps by three and reads e + 1 and e + 2 without a further
    // check.
    ASSERT_EQ(data.elements.size() % 3, 0u) << name;
    std::vector<bool> used(static_cast<size_t>(data.numVertices), false);
    for (size_t e = 0; e < data.elements.size(); e += 3) {
        Vec3d corner[3];
        for (int c = 0; c < 3; c++) {
            const unsigned int index = data.elements[e + c];
            // Fatal because the index subscripts used and the vertex data on the next lines.
            ASSERT_LT(index, static_cast<unsigned int>(data.numVertices))
                << name << " element " << e + c;
            used[index] = true;
            corner[c] = ToDouble(data.Position(static_cast<int>(index)));
        }
        const Vec3d centroid = {(corner[0].x + corner[1].x + corner[2].x) / 3,
                                (corner[0].y + corner[1].y + corner[2].y) / 3,
                                (corner[0].z + corner[1].z + corner[2].z) / 3};
        const Vec3d normal = Cross(Sub(corner[1], corner[0]), Sub(corner[2], corner[0]));
        // Strictly greater, so a triangle of zero area fails as well as one wound the wrong way.
        ASSERT_GT(Dot(normal, outward(e, centroid)), 0.0)
            << name << " triangle " << e / 3 << " (" << data.elements[e] << ", "
            << data.elements[e + 1] << ", " << data.elements[e + 2] << ")";
    }
    // Not fatal, so one run lists all the unused vertices of a mesh.
    for (size_t k = 0; k < used.size(); k++) {
        EXPECT_TRUE(used[k]) << name << " vertex " << k << " is in no triangle";
    }
}

TEST(MeshWinding, SphereTrianglesFaceOutward)
{
    std::vector<std::pair<int, int>> resolutions;
    for (int S = 3; S <= 12; S++) {
        for (int T = 3; T <= 12; T++) {
            resolutions.push_back({S, T});
        }
    }
    // A hundred small pairs come before these; the unequal pairs would show S and T being swapped.
    resolutions.insert(resolutions.end(), {{80, 80}, {255, 3}, {3, 255}, {255, 255}});
    for (auto [S, T] : resolutions) {
        for (Locations locs : {kAllAttribs, kNoTexCoords}) {
            const MeshData data = FillSphere(S, T, locs);
            const std::string name = "sphere " + std::to_string(S) + "x" + std::to_string(T) +
                                     (locs.tex != -1 ? "" : " without texture coordinates");
            // The sphere is centred on the origin, so the centroid itself points outward.
            ExpectClosedCounterClockwise(data, name, [](size_t, Vec3d c) { return c; });
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

TEST(MeshWinding, CylinderTrianglesFaceOutward)
{
    struct Resolution {
        int S, T, R;
    };
    std::vector<Resolution> resolutions;
    for (int S = 3; S <= 9; S++) {
        for (int T = 1; T <= 4; T++) {
            for (int R = 1; R <= 4; R++) {
                resolutions.push_back({S, T, R});
            }
        }
    }
    resolutions.insert(resolutions.end(),
                       {{80, 80, 80}, {255, 1, 1}, {3, 255, 255}, {255, 255, 255}});
    for (const Resolution& r : resolutions) {
        for (Locations locs : {kAllAttribs, kNoTexCoords}) {
            const MeshData data = FillCylinder(r.S, r.T, r.R, locs);
            const std::string name = "cylinder " + std::to_string(r.S) + "x" + std::to_string(r.T) +
                                     "x" + std::to_string(r.R) +
                                     (locs.tex != -1 ? "" : " without texture coordinates");
            // The bottom cap's indices come first, then the top cap's, then
            // the side's; the caps face along the axis, the side away from it.
            const size_t capIndices = static_cast<size_t>(3 * r.S * (2 * r.R - 1));
            // Each cap has S triangles at its centre and 2S in each further ring: S = 3, R = 2
            // gives 9 triangles, 27 indices. The lambda receives the triangle's first element, so
            // comparing it with these bounds sorts whole triangles.
            ExpectClosedCounterClockwise(data, name, [capIndices](size_t e, Vec3d c) {
                if (e < capIndices) {
                    return Vec3d{0, -1, 0};
                }
                if (e < 2 * capIndices) {
                    return Vec3d{0, 1, 0};
                }
                // The axis is y, so dropping y leaves the direction straight away from it.
                return Vec3d{c.x, 0, c.z};
            });
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

}  // namespace
