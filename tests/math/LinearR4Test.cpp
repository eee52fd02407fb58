// Vectors and 4x4 matrices: the operations the scene builds its
// transforms from, checked against hand-worked results.
#include <gtest/gtest.h>

#include <cmath>

#include "math/Angles.h"
#include "math/LinearR4.h"

namespace {

Mat4d Identity()
{
    Mat4d m;
    m.SetIdentity();
    return m;
}

// A matrix whose bottom row is not (0, 0, 0, 1), every entry distinct.
Mat4d Counting()
{
    // Storage is by columns, so entry (r, c) sits at m[4c + r] and holds 4c + r + 1; the bottom
    // row is 4, 8, 12, 16. A swapped index or a skipped bottom row therefore changes a checked
    // value.
    Mat4d m;
    for (int i = 0; i < 16; i++) {
        m.m[i] = i + 1.0;
    }
    return m;
}

TEST(Mat4dTest, RotateQuarterTurnAboutZTurnsColumns)
{
    Mat4d m = Identity();
    m.Rotate(kPi / 2, 0, 0, 1);
    const double column0[4] = {0, 1, 0, 0};
    const double column1[4] = {-1, 0, 0, 0};
    // m[0..3] is column 0 and m[4..7] column 1. The cosine of the rounded kPi / 2 is about 6e-17
    // rather than 0, hence the tolerance.
    for (int r = 0; r < 4; r++) {
        EXPECT_NEAR(m.m[r], column0[r], 1e-15) << "row " << r;
        EXPECT_NEAR(m.m[4 + r], column1[r], 1e-15) << "row " << r;
    }
    EXPECT_EQ(m.m[10], 1.0);
    EXPECT_EQ(m.m[15], 1.0);
}

TEST(Mat4dTest, RotateIgnoresAxisLength)
{
    struct Case {
        double angle, ax, ay, az, scale;
    };
    // The (1, 2, 3) axis has length sqrt(14), about 3.74, and a quarter of that is about 0.94, so
    // in this row neither matrix is given a unit axis and both calls have to normalize.
    const Case cases[] = {
        {0.7, 0, 0, 1, 2.0},
        {-1.3, 1, 0, 0, 5.0},
        {2.1, 1, 2, 3, 0.25},
        {kPi, 0, 1, 0, 1e3},
    };
    for (const Case& c : cases) {
        Mat4d unit = Counting();
        Mat4d longer = Counting();
        unit.Rotate(c.angle, c.ax, c.ay, c.az);
        longer.Rotate(c.angle, c.ax * c.scale, c.ay * c.scale, c.az * c.scale);
        for (int i = 0; i < 16; i++) {
            EXPECT_NEAR(unit.m[i], longer.m[i], 1e-12) << "angle " << c.angle << " index " << i;
        }
    }
}

TEST(Mat4dTest, RotateIsRightHandedAndEqualsPostMultiply)
{
    // A positive turn about +x takes +y to +z.
    Mat4d rx = Identity();
    rx.Rotate(kPi / 2, 1, 0, 0);
    const Vec3d y = rx.TransformDirection(Vec3d(0, 1, 0));
    EXPECT_NEAR(y.x, 0, 1e-15);
    EXPECT_NEAR(y.y, 0, 1e-15);
    EXPECT_NEAR(y.z, 1, 1e-15);

    Mat4d viaRotate = Counting();
    viaRotate.Rotate(0.4, 0, 1, 0);
    Mat4d viaProduct = Counting();
    viaProduct.PostMultiply(rx.Rotate(0.0, 0, 0, 1));  // rx unchanged by a zero turn
    // Turning the identity yields the bare rotation R, which makes `expected` the product M R. A
    // Rotate that multiplied from the left would give R M, which differs for the Counting matrix.
    Mat4d ry = Identity();
    ry.Rotate(0.4, 0, 1, 0);
    Mat4d expected = Counting();
    expected.PostMultiply(ry);
    for (int i = 0; i < 16; i++) {
        EXPECT_DOUBLE_EQ(viaRotate.m[i], expected.m[i]) << i;
    }
}

TEST(Mat4dTest, PostMultiplyIsRowByColumn)
{
    Mat4d a = Counting();
    Mat4d b = Counting();
    a.PostMultiply(b);
    // (A B)(r, c) = sum_k A(r, k) B(k, c) with A(r, k) = 4k + r + 1.
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            double sum = 0;
            for (int k = 0; k < 4; k++) {
                sum += (4 * k + r + 1.0) * (4 * c + k + 1.0);
            }
            // Exact comparison works because the sums are small integers: entry (0, 0) is 1*1 +
            // 5*2 + 9*3 + 13*4 = 90 and the largest, (3, 3), is 600.
            EXPECT_EQ(a.m[4 * c + r], sum) << "row " << r << " column " << c;
        }
    }
}

TEST(Mat4dTest, TranslateAndScaleChangeAllFourRows)
{
    Mat4d t = Counting();
    t.Translate(2, 3, 4);
    Mat4d s = Counting();
    s.Scale(2, 3, 4);
    for (int r = 0; r < 4; r++) {
        // c0 to c3 are row r of the Counting matrix. Translate replaces the last column by M (2,
        // 3, 4, 1): row 0 gives 2 + 15 + 36 + 13 = 66. Row 3 gives 8 + 24 + 48 + 16 = 96, where a
        // shortcut for affine matrices would leave 16.
        const double c0 = r + 1.0, c1 = 5.0 + r, c2 = 9.0 + r, c3 = 13.0 + r;
        EXPECT_EQ(t.m[12 + r], 2 * c0 + 3 * c1 + 4 * c2 + c3) << "row " << r;
        EXPECT_EQ(t.m[r], c0);
        EXPECT_EQ(t.m[4 + r], c1);
        EXPECT_EQ(t.m[8 + r], c2);
        EXPECT_EQ(s.m[r], 2 * c0);
        EXPECT_EQ(s.m[4 + r], 3 * c1);
        EXPECT_EQ(s.m[8 + r], 4 * c2);
        EXPECT_EQ(s.m[12 + r], c3);
    }
}

TEST(Mat4dTest, TransformPointDividesByLastEntryAndDirectionIgnoresIt)
{
    Mat4d m = Identity();
    m.Translate(10, 20, 30);
    m.m[15] = 2.0;
    // The moved point is (11, 22, 33), and dividing by m[15] = 2 gives (5.5, 11, 16.5).
    const Vec3d p = m.TransformPoint(Vec3d(1, 2, 3));
    EXPECT_EQ(p.x, 5.5);
    EXPECT_EQ(p.y, 11.0);
    EXPECT_EQ(p.z, 16.5);
    const Vec3d d = m.TransformDirection(Vec3d(1, 2, 3));
    EXPECT_EQ(d.x, 1.0);
    EXPECT_EQ(d.y, 2.0);
    EXPECT_EQ(d.z, 3.0);
}

TEST(Mat4dTest, TransformOrderIsScaleRotateTranslate)
{
    Mat4d m = Identity();
    // Each call multiplies from the right, so the last one acts on the point first and the
    // translation ends at (1, 2, 0). With the three calls reversed, the same point would land on
    // (0, 2, 0).
    m.Translate(1, 0, 0);
    m.Rotate(kPi / 2, 0, 0, 1);
    m.Scale(2, 1, 1);
    const Vec3d p = m.TransformPoint(Vec3d(1, 0, 0));  // scaled to (2,0,0), turned to (0,2,0)
    EXPECT_NEAR(p.x, 1.0, 1e-15);
    EXPECT_NEAR(p.y, 2.0, 1e-15);
    EXPECT_NEAR(p.z, 0.0, 1e-15);
}

TEST(Mat4dTest, IsAffineTable)
{
    struct Case {
        const char* what;
        double value;
        int index;
        bool affine;
    };
    // The bottom row lies at indices 3, 7, 11 and 15. The first three must be zero for an affine
    // matrix, while the last need only be nonzero, as the row with 2.0 shows.
    const Case cases[] = {
        {"identity", 1.0, 0, true},           {"perspective row (3,2) = -1", -1.0, 11, false},
        {"entry (3,0) set", 0.5, 3, false},   {"entry (3,1) set", -0.5, 7, false},
        {"entry (3,3) zero", 0.0, 15, false}, {"entry (3,3) two", 2.0, 15, true},
    };
    for (const Case& c : cases) {
        Mat4d m = Identity();
        m.m[c.index] = c.value;
        EXPECT_EQ(m.IsAffine(), c.affine) << c.what;
    }
    Mat4d perspective;
    perspective.m[0] = 2.5;
    perspective.m[5] = 20.0 / 6;
    perspective.m[10] = -29.0 / 9;
    // This entry alone rules out an affine matrix, whatever the others hold.
    perspective.m[11] = -1;
    perspective.m[14] = -760.0 / 9;
    EXPECT_FALSE(perspective.IsAffine());
}

TEST(Mat4dTest, ToFloatsByColumnsKeepsStorageOrder)
{
    float out[16];
    const Mat4d identity = Identity();
    EXPECT_EQ(identity.ToFloatsByColumns(out), out);
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(out[i], (i == 0 || i == 5 || i == 10 || i == 15) ? 1.0f : 0.0f) << i;
    }
    Mat4d m = Counting();
    m.m[14] = 0.1;
    m.ToFloatsByColumns(out);
    // 0.1 has no exact binary form, so the double must round to the same float as the literal.
    // Index 3 below is row 3 of column 0; a transposed copy would put 13 there instead of 4.
    EXPECT_EQ(out[14], 0.1f);
    EXPECT_EQ(out[3], 4.0f);
}

TEST(Vec3dTest, NormalizeGivesUnitLength)
{
    Vec3d v(3, 0, 4);
    EXPECT_EQ(v.NormSq(), 25.0);
    v.Normalize();
    // The length is sqrt(9 + 16) = 5, hence 3/5 and 4/5.
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.z, 0.8);
    EXPECT_NEAR(v.NormSq(), 1.0, 1e-15);
}

using Mat4dDeathTest = ::testing::Test;

TEST_F(Mat4dDeathTest, ZeroAxisFailsItsAssertion)
{
    Mat4d m = Identity();
    // The pattern is matched against what the dying child process prints, so it has to follow the
    // wording of the asserted condition.
    EXPECT_DEATH(m.Rotate(1.0, 0, 0, 0), "normSq > 0\\.0");
}

TEST_F(Mat4dDeathTest, NonAffineTransformsFailTheirAssertion)
{
    Mat4d m = Identity();
    m.m[11] = -1;
    // Each death happens in a child process, so `m` is unchanged here and a second check can
    // follow.
    EXPECT_DEATH(m.TransformPoint(Vec3d(1, 2, 3)), "IsAffine\\(\\)");
    EXPECT_DEATH(m.TransformDirection(Vec3d(1, 2, 3)), "IsAffine\\(\\)");
}

}  // namespace
