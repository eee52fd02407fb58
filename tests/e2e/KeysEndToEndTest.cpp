// Every key through the real window: real key events (xdotool) into the
// running demo, read back by screenshots. The checks compare regions and
// properties of the pictures (more lit pixels, a changed region, a marker's
// place), never whole golden images, so they hold on any correct driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "math/Angles.h"
#include "tests/e2e/DemoProcess.h"
#include "tests/support/TestFiles.h"

namespace {

// ---- pictures -------------------------------------------------------------

int Luma(const unsigned char* p)
{
    return p[0] + p[1] + p[2];
}

// Pixels brighter than a faint outline's anti-noise floor.
int CountLit(const RgbImage& image, int minLuma = 30)
{
    int count = 0;
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            count += Luma(image.At(x, y)) >= minLuma ? 1 : 0;
        }
    }
    return count;
}

long SumLuma(const RgbImage& image)
{
    long sum = 0;
    for (std::size_t i = 0; i < image.pixels.size(); i++) {
        sum += image.pixels[i];
    }
    return sum;
}

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool Contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    void Add(int x, int y)
    {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

struct Difference {
    int pixels = 0;
    Box where;
};

Difference Compare(const RgbImage& a, const RgbImage& b)
{
    Difference d;
    if (a.width != b.width || a.height != b.height) {
        d.pixels = -1;
        return d;
    }
    for (int y = 0; y < a.height; y++) {
        for (int x = 0; x < a.width; x++) {
            const unsigned char* p = a.At(x, y);
            const unsigned char* q = b.At(x, y);
            if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) {
                d.pixels++;
                d.where.Add(x, y);
            }
        }
    }
    return d;
}

// Mean luma over a square of half size `r` around (cx, cy).
double MeanLuma(const RgbImage& image, int cx, int cy, int r)
{
    double sum = 0;
    int n = 0;
    for (int y = std::max(0, cy - r); y <= std::min(image.height - 1, cy + r); y++) {
        for (int x = std::max(0, cx - r); x <= std::min(image.width - 1, cx + r); x++) {
            sum += Luma(image.At(x, y));
            n++;
        }
    }
    return n > 0 ? sum / n : 0.0;
}

// ---- where things are on the screen --------------------------------------
// An independent look-at camera: the eye circles (0, 3.5, 0) at distance 29;
// the near plane (distance 20) shows at least 16 by 12 units.

struct V3 {
    double x, y, z;
};
V3 Sub(V3 a, V3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(V3 a, V3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 Cross(V3 a, V3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
V3 Unit(V3 a)
{
    const double n = std::sqrt(Dot(a, a));
    return {a.x / n, a.y / n, a.z / n};
}

struct ScreenPoint {
    double x, y;
};

ScreenPoint Project(V3 world, int width, int height, double azimuth = 0.0, double elevation = 0.25)
{
    const V3 target = {0, 3.5, 0};
    const V3 eye = {29 * std::cos(elevation) * std::sin(azimuth), 3.5 + 29 * std::sin(elevation),
                    29 * std::cos(elevation) * std::cos(azimuth)};
    const V3 forward = Unit(Sub(target, eye));
    const V3 right = Unit(Cross(forward, {0, 1, 0}));
    const V3 up = Cross(right, forward);
    const V3 rel = Sub(world, eye);
    const double depth = Dot(forward, rel);
    const double f = (width * 6.0) / (height * 8.0);
    const double halfX = f > 1 ? 8 * f : 8;
    const double halfY = f > 1 ? 6 : 6 / f;
    const double ndcX = 20 * Dot(right, rel) / depth / halfX;
    const double ndcY = 20 * Dot(up, rel) / depth / halfY;
    return {(ndcX + 1) / 2 * width, (1 - ndcY) / 2 * height};
}

const V3 kLightPositions[3] = {{-5, 7, 0}, {0, 7, 0}, {5, 7, 0}};
// Where the spotlight's axis meets the floor.
const V3 kSpotPoolCentre = {0, 0, 1};

// The wavy surface's screen box: its disc of radius 8.482301 * 0.4 around
// (2.5, 0.65, 2.5), heights from about -0.37 to 0.65 after scaling.
Box WavySurfaceBox(int width, int height)
{
    Box box;
    const double r = 8.482301 * 0.4;
    for (int i = 0; i < 64; i++) {
        const double a = i * kTwoPi / 64;
        for (double y : {0.65 - 0.5 * 0.75, 0.65 + 0.5 * 0.3}) {
            const ScreenPoint p =
                Project({2.5 + r * std::cos(a), y, 2.5 + r * std::sin(a)}, width, height);
            box.Add(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
        }
    }
    // A pixel of slack for rasterisation at the rim.
    box.x0 -= 2;
    box.y0 -= 2;
    box.x1 += 2;
    box.y1 += 2;
    return box;
}

// ---- the running demo -----------------------------------------------------

class KeysEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.WriteFile("Vantrel.glsl", ReadWholeFile(SourcePath("data/Vantrel.glsl")));
        ASSERT_TRUE(demo.Start(dir.Path()));
        ASSERT_FALSE(demo.WaitForWindow().empty()) << demo.Stdout() << demo.Stderr();
        demo.Settle();
        startupOut = demo.Stdout();
    }

    void TearDown() override
    {
        if (demo.IsRunning()) {
            demo.SendKeys({"Escape"});
            EXPECT_EQ(demo.WaitForExit(), 0);
        }
        // Start-up printed no error, and no key made GL report one.
        EXPECT_EQ(demo.Stdout().find("ERROR"), std::string::npos) << demo.Stdout();
        EXPECT_EQ(demo.Stderr(), "");
    }

    void Keys(const std::vector<std::string>& keys)
    {
        ASSERT_TRUE(demo.SendKeys(keys));
        demo.Settle(0.3);
        if (frozen) {
            WaitForSteadyPicture();
        }
    }

    // With the animation stopped the picture changes only through keys:
    // once two shots in a row agree, the last key's frame is on screen,
    // however slowly a loaded machine draws.
    void WaitForSteadyPicture()
    {
        RgbImage previous = Shot();
        for (int attempt = 0; attempt < 40; attempt++) {
            demo.Settle(0.15);
            RgbImage current = Shot();
            if (Compare(previous, current).pixels == 0) {
                return;
            }
            previous = current;
        }
        ADD_FAILURE() << "the picture never settled";
    }

    RgbImage Shot()
    {
        RgbImage image;
        EXPECT_TRUE(demo.Screenshot(image));
        return image;
    }

    // Stops the animation so that consecutive frames are the same picture.
    void Freeze()
    {
        frozen = true;
        Keys({"r"});
    }

    ScratchDir dir;
    DemoProcess demo;
    std::string startupOut;
    bool frozen = false;
};

TEST_F(KeysEndToEndTest, StartsInOutlinesAndWFills)
{
    Freeze();
    const RgbImage outlines = Shot();
    Keys({"w"});
    const RgbImage filled = Shot();
    ASSERT_EQ(outlines.width, 800);
    ASSERT_EQ(outlines.height, 600);
    // Outlines leave most of the floor dark; filled polygons cover it.
    EXPECT_GT(CountLit(filled), 2 * CountLit(outlines));
    const ScreenPoint floorPoint = Project({-2.2, 0, 3.3}, 800, 600);
    EXPECT_LT(MeanLuma(outlines, static_cast<int>(floorPoint.x), static_cast<int>(floorPoint.y), 6),
              MeanLuma(filled, static_cast<int>(floorPoint.x), static_cast<int>(floorPoint.y), 6));
    Keys({"w"});
    EXPECT_EQ(Compare(Shot(), outlines).pixels, 0) << "W twice brings the outlines back";
}

TEST_F(KeysEndToEndTest, EachLightingTermKeyChangesThePictureAndBack)
{
    Freeze();
    Keys({"w"});
    const RgbImage base = Shot();
    for (const char* key : {"p", "s", "d", "a", "e", "v", "shift+h"}) {
        Keys({key});
        const RgbImage changed = Shot();
        EXPECT_GT(Compare(base, changed).pixels, 0) << key << " changed nothing";
        Keys({std::string(key) == "shift+h" ? "h" : key});
        EXPECT_EQ(Compare(base, Shot()).pixels, 0) << key << " pressed again did not restore";
    }
}

TEST_F(KeysEndToEndTest, TermsDarkenWhatTheyLight)
{
    Freeze();
    Keys({"w"});
    const long lit = SumLuma(Shot());
    Keys({"d"});
    const long withoutDiffuse = SumLuma(Shot());
    EXPECT_LT(withoutDiffuse, lit);
    Keys({"a", "s"});
    // Only the emissive light markers remain.
    const RgbImage markersOnly = Shot();
    EXPECT_LT(SumLuma(markersOnly), withoutDiffuse / 4);
    EXPECT_GT(CountLit(markersOnly, 60), 0);
    Keys({"e"});
    EXPECT_EQ(CountLit(Shot(), 1), 0) << "with every term off the picture is black";
}

TEST_F(KeysEndToEndTest, LightKeysRemoveTheLightWithItsMarker)
{
    Freeze();
    Keys({"w"});
    const RgbImage before = Shot();
    const char* keys[3] = {"1", "2", "3"};
    for (int k = 0; k < 3; k++) {
        const ScreenPoint marker = Project(kLightPositions[k], 800, 600);
        const int mx = static_cast<int>(marker.x);
        const int my = static_cast<int>(marker.y);
        EXPECT_GT(MeanLuma(before, mx, my, 2), 40) << "marker " << k << " not where expected";
        Keys({keys[k]});
        const RgbImage without = Shot();
        EXPECT_LT(MeanLuma(without, mx, my, 2), 5) << "marker " << k << " still drawn";
        // The rest of the scene lost that light's contribution as well.
        const Difference d = Compare(before, without);
        EXPECT_GT(d.pixels, 2000) << "light " << k;
        Keys({keys[k]});
        EXPECT_EQ(Compare(before, Shot()).pixels, 0) << "light " << k << " did not come back";
    }
}

TEST_F(KeysEndToEndTest, SpotlightKeyRemovesItsPoolOfLight)
{
    Freeze();
    Keys({"w"});
    const ScreenPoint pool = Project(kSpotPoolCentre, 800, 600);
    const int px = static_cast<int>(pool.x);
    const int py = static_cast<int>(pool.y);
    const double lit = MeanLuma(Shot(), px, py, 5);
    Keys({"4"});
    const RgbImage dark = Shot();
    EXPECT_LT(MeanLuma(dark, px, py, 5), lit - 30);
    // The spotlight has no marker: the markers stay.
    const ScreenPoint marker = Project(kLightPositions[1], 800, 600);
    EXPECT_GT(MeanLuma(dark, static_cast<int>(marker.x), static_cast<int>(marker.y), 2), 40);
}

TEST_F(KeysEndToEndTest, MeshKeysChangeTheOutlineDensity)
{
    Freeze();
    const int coarse = CountLit(Shot());
    std::vector<std::string> up(12, "shift+m");
    Keys(up);
    const int fine = CountLit(Shot());
    EXPECT_GT(fine, coarse + coarse / 4);
    std::vector<std::string> down(20, "m");
    Keys(down);
    const int coarsest = CountLit(Shot());
    EXPECT_LT(coarsest, coarse);
}

TEST_F(KeysEndToEndTest, ArrowKeysTurnTheView)
{
    Freeze();
    Keys({"w"});
    const RgbImage front = Shot();
    std::vector<std::string> right(30, "Right");
    Keys(right);
    const RgbImage turned = Shot();
    EXPECT_GT(Compare(front, turned).pixels, 10000);
    // Thirty steps of 0.01 radians to the right: the middle marker, on the
    // axis x = 0, now appears where the turned camera puts it.
    const ScreenPoint marker = Project(kLightPositions[1], 800, 600, 0.30, 0.25);
    EXPECT_GT(MeanLuma(turned, static_cast<int>(marker.x), static_cast<int>(marker.y), 1), 40);
    std::vector<std::string> up(20, "Up");
    Keys(up);
    EXPECT_GT(Compare(turned, Shot()).pixels, 10000);
}

TEST_F(KeysEndToEndTest, RStopsAndRestartsTheAnimation)
{
    // Running: the ellipsoid moves from frame to frame.
    const RgbImage a = Shot();
    demo.Settle(0.5);
    EXPECT_GT(Compare(a, Shot()).pixels, 0);
    Freeze();
    const RgbImage stopped = Shot();
    demo.Settle(0.5);
    EXPECT_EQ(Compare(stopped, Shot()).pixels, 0);
    frozen = false;
    Keys({"r"});
    demo.Settle(0.5);
    EXPECT_GT(Compare(stopped, Shot()).pixels, 0);
}

TEST_F(KeysEndToEndTest, CullingKeyShowsTheBackFacesOutlines)
{
    Freeze();
    const RgbImage culled = Shot();
    Keys({"c"});
    const RgbImage all = Shot();
    EXPECT_GT(CountLit(all), CountLit(culled));
    Keys({"c"});
    EXPECT_EQ(Compare(culled, Shot()).pixels, 0);
}

TEST_F(KeysEndToEndTest, FresnelChangesOnlyTheWavySurface)
{
    // Schlick's factor departs from the specular colour only far from the
    // highlight's centre; per-vertex shading at the coarse default mesh
    // rounds that away, per-fragment shading shows it.
    Freeze();
    Keys({"w", "p"});
    const RgbImage before = Shot();
    Keys({"f"});
    const Difference d = Compare(before, Shot());
    ASSERT_GT(d.pixels, 0);
    const Box surface = WavySurfaceBox(800, 600);
    EXPECT_TRUE(surface.Contains(d.where.x0, d.where.y0) &&
                surface.Contains(d.where.x1, d.where.y1))
        << "changed pixels in (" << d.where.x0 << "," << d.where.y0 << ")-(" << d.where.x1 << ","
        << d.where.y1 << "), surface in (" << surface.x0 << "," << surface.y0 << ")-(" << surface.x1
        << "," << surface.y1 << ")";
}

TEST_F(KeysEndToEndTest, UnlistedKeyChangesNothing)
{
    Freeze();
    Keys({"w"});
    const RgbImage before = Shot();
    Keys({"F5", "F12", "z", "Tab"});
    EXPECT_EQ(Compare(before, Shot()).pixels, 0);
}

// What is wrong with the picture of a window of `width` by `height`: the
// three point-light markers must be where the near-plane window puts
// them, and nothing of the scene may be cut off at the window's sides.
// Empty when nothing is.
std::string ResizedPictureFaults(const RgbImage& image, int width, int height)
{
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (image.width != width || image.height != height) {
        return size + ": picture of " + std::to_string(image.width) + "x" +
               std::to_string(image.height);
    }
    std::string faults;
    for (int k = 0; k < 3; k++) {
        const ScreenPoint marker = Project(kLightPositions[k], width, height);
        const double luma =
            MeanLuma(image, static_cast<int>(marker.x), static_cast<int>(marker.y), 1);
        if (!(luma > 40)) {
            faults +=
                size + ": marker " + std::to_string(k) + " has luma " + std::to_string(luma) + "; ";
        }
    }
    Box lit;
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            if (Luma(image.At(x, y)) >= 30) {
                lit.Add(x, y);
            }
        }
    }
    if (!(lit.x0 > 0 && lit.x1 < width - 1)) {
        faults += size + ": the scene touches a side (lit x from " + std::to_string(lit.x0) +
                  " to " + std::to_string(lit.x1) + "); ";
    }
    return faults;
}

TEST_F(KeysEndToEndTest, ResizeKeepsTheNearPlaneWindowInView)
{
    Freeze();
    Keys({"w"});
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1200, 600}, Size{500, 800}, Size{800, 600}}) {
        ASSERT_TRUE(demo.ResizeWindow(size.width, size.height));
        // A loaded machine may take a while to draw at the new size: wait
        // for the picture that shows it, then report what is wrong with
        // the last one if none did.
        RgbImage image;
        demo.WaitForPicture(image, [&](const RgbImage& shot) {
            return ResizedPictureFaults(shot, size.width, size.height).empty();
        });
        EXPECT_EQ(ResizedPictureFaults(image, size.width, size.height), "");
    }
}

}  // namespace
