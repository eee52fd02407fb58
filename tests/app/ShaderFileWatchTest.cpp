// The watch on the shader file with real files and a clock the test moves:
// each way editors save, the stability rule, and the "cannot be read"
// states. No GL is needed: the watch only says what happened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/live/ShaderFileWatch.h"
#include "lighting/ShaderFileName.h"
#include "tests/support/FileSaves.h"
#include "tests/support/TestFiles.h"

namespace {

const std::string kFirst = "#beginglsl codeblock a\nfirst\n#endglsl\n";
const std::string kSecond = "#beginglsl codeblock a\nsecond, a little longer\n#endglsl\n";

struct Events {
    std::vector<FileWatchEvent> kinds;
    std::vector<std::string> texts;
    int Count(FileWatchEvent kind) const
    {
        int n = 0;
        for (FileWatchEvent k : kinds) {
            n += k == kind ? 1 : 0;
        }
        return n;
    }
};

class ShaderFileWatchTest : public testing::Test {
protected:
    void SetUp() override
    {
        path = dir.Path() + "/" + kShaderFileName;
        WriteWholeFile(path, kFirst, "wb");
        StartFileWatch(watch, path, now);
    }

    // Moves the clock by `seconds` and checks once.
    void CheckAfter(double seconds)
    {
        now += seconds;
        std::string text;
        const FileWatchEvent event = CheckFileWatch(watch, now, text);
        if (event != FileWatchEvent::none) {
            events.kinds.push_back(event);
            events.texts.push_back(text);
        }
    }
    // Checks at the watch's pace for `seconds`.
    void RunFor(double seconds)
    {
        const int looks = static_cast<int>(seconds / 0.05 + 0.5);
        for (int i = 0; i < looks; i++) {
            CheckAfter(0.05);
        }
    }

    ScratchDir dir;
    std::string path;
    FileWatch watch;
    double now = 10.0;
    Events events;
};

TEST_F(ShaderFileWatchTest, NothingHappensWhileTheFileStaysTheSame)
{
    RunFor(5.0);
    EXPECT_TRUE(events.kinds.empty());
}

struct SaveStyle {
    const char* name;
    // Saves kSecond over kFirst; `check` runs the watch's checks where a
    // real watch could run them between the steps.
    void (*save)(const std::string& path, const std::function<void(double)>& checkAfter);
    // A new file in the old one's place is whole when it appears: taken at
    // the first look. Anything written in place waits until it is stable.
    bool takenAtOnce;
};

const SaveStyle kSaveStyles[] = {
    {"InPlace",
     [](const std::string& path, const std::function<void(double)>&) {
         SaveInPlace(path, kSecond);
     },
     false},
    {"RenameOver",
     [](const std::string& path, const std::function<void(double)>&) {
         WriteWholeFile(path + ".swp", kSecond, "wb");
         ASSERT_EQ(std::rename((path + ".swp").c_str(), path.c_str()), 0);
     },
     true},
    // Truncated, seen by a check, and written 30 ms later: the empty file
    // was never stable, so it is never taken.
    {"TruncateThenWrite",
     [](const std::string& path, const std::function<void(double)>& checkAfter) {
         ASSERT_EQ(truncate(path.c_str(), 0), 0);
         checkAfter(0.05);
         SaveInPlace(path, kSecond);
     },
     false},
    // Seen missing in between: the new file was written after a look, so
    // it may still be being written and waits like an in-place write.
    {"DeleteThenCreate",
     [](const std::string& path, const std::function<void(double)>& checkAfter) {
         ASSERT_EQ(unlink(path.c_str()), 0);
         checkAfter(0.05);
         WriteWholeFile(path, kSecond, "wb");
     },
     false},
};

class WatchSaveStyleTest : public ShaderFileWatchTest,
                           public testing::WithParamInterface<SaveStyle> {};

TEST_P(WatchSaveStyleTest, OneChangeWithTheWholeNewText)
{
    RunFor(0.2);
    GetParam().save(path, [this](double seconds) { CheckAfter(seconds); });
    CheckAfter(0.05);
    if (GetParam().takenAtOnce) {
        ASSERT_EQ(events.kinds.size(), 1u) << "a renamed file is whole: taken at the first look";
    } else {
        ASSERT_TRUE(events.kinds.empty()) << "taken before it was stable";
    }
    RunFor(1.0);
    ASSERT_EQ(events.kinds.size(), 1u);
    EXPECT_EQ(events.kinds[0], FileWatchEvent::changed);
    EXPECT_EQ(events.texts[0], kSecond);
}

TEST_P(WatchSaveStyleTest, TakenWithinAQuarterSecondAtTheWatchPace)
{
    // Checks come once per frame (60 Hz); the watch itself keeps them about
    // 50 ms apart.
    GetParam().save(path, [this](double seconds) { CheckAfter(seconds); });
    int frames = 0;
    while (events.kinds.empty() && frames < 60) {
        CheckAfter(1.0 / 60.0);
        frames++;
    }
    ASSERT_EQ(events.kinds.size(), 1u);
    if (GetParam().takenAtOnce) {
        EXPECT_EQ(frames, 1) << "taken at the first look, with no stability wait";
    } else {
        EXPECT_GE(frames, 4) << "stable for 48 ms after the first sight";
        EXPECT_LE(frames, 5) << "taken within a frame of that";
    }
}

// What gtest prints of a case: its name, not its bytes.
void PrintTo(const SaveStyle& c, std::ostream* os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Styles, WatchSaveStyleTest, testing::ValuesIn(kSaveStyles),
                         [](const testing::TestParamInfo<SaveStyle>& testCase) {
                             return std::string(testCase.param.name);
                         });

// Looks 20 ms apart both see the truncated file, but it did not stay so
// for 48 ms: only the written file is taken.
TEST_F(ShaderFileWatchTest, AStateSeenTwiceWithinTheWindowIsNotTaken)
{
    ASSERT_EQ(truncate(path.c_str(), 0), 0);
    CheckAfter(0.02);
    CheckAfter(0.02);
    CheckAfter(0.02);
    SaveInPlace(path, kSecond);
    RunFor(0.3);
    ASSERT_EQ(events.kinds.size(), 1u);
    EXPECT_EQ(events.texts[0], kSecond);
}

// At 60 frames a second: seen at the first frame after the save, taken at
// the first frame at least 48 ms later.
TEST_F(ShaderFileWatchTest, TakenAtTheFirstFrameAfterTheStableTime)
{
    SaveInPlace(path, kSecond);
    for (int frame = 1; frame <= 3; frame++) {
        CheckAfter(1.0 / 60.0);
        ASSERT_TRUE(events.kinds.empty()) << "frame " << frame << " is within 48 ms";
    }
    CheckAfter(1.0 / 60.0);
    ASSERT_EQ(events.kinds.size(), 1u);
    EXPECT_EQ(events.texts[0], kSecond);
}

// A rename lands while an in-place write still waits out its 48 ms: the
// renamed file is taken at that look, and the half-waited write never is.
// An empty file renamed in may be a file still to be written: it waits.
TEST_F(ShaderFileWatchTest, ARenameIsTakenAtTheLookThatSeesIt)
{
    SaveInPlace(path, kFirst + "pending");
    CheckAfter(0.02);
    WriteWholeFile(path + ".swp", kSecond, "wb");
    ASSERT_EQ(std::rename((path + ".swp").c_str(), path.c_str()), 0);
    CheckAfter(0.02);
    ASSERT_EQ(events.kinds.size(), 1u);
    EXPECT_EQ(events.texts[0], kSecond);
    RunFor(0.3);
    EXPECT_EQ(events.kinds.size(), 1u);

    WriteWholeFile(path + ".swp", "", "wb");
    ASSERT_EQ(std::rename((path + ".swp").c_str(), path.c_str()), 0);
    CheckAfter(0.02);
    EXPECT_EQ(events.kinds.size(), 1u) << "an empty file is not taken at once";
    RunFor(0.3);
    ASSERT_EQ(events.kinds.size(), 2u);
    EXPECT_EQ(events.texts[1], "");
}

TEST_F(ShaderFileWatchTest, AWriteEveryFewMillisecondsIsTakenOnlyWhenItStops)
{
    for (int i = 0; i < 30; i++) {
        SaveInPlace(path, i % 2 == 0 ? kSecond : kFirst + std::to_string(i));
        CheckAfter(0.05);
    }
    EXPECT_TRUE(events.kinds.empty());
    RunFor(0.2);
    ASSERT_EQ(events.kinds.size(), 1u);
    EXPECT_EQ(events.texts[0], kFirst + "29");
}

class WatchUnreadableTest : public ShaderFileWatchTest,
                            public testing::WithParamInterface<UnreadableCase> {};

TEST_P(WatchUnreadableTest, ReportedOnceThenAChangeWhenReadableAgain)
{
    if (GetParam().needsNonRoot && geteuid() == 0) {
        GTEST_SKIP() << "root reads a file without read permission";
    }
    GetParam().makeUnreadable(path);
    RunFor(0.5);
    ASSERT_EQ(events.kinds.size(), 1u);
    EXPECT_EQ(events.kinds[0], FileWatchEvent::unreadable);

    // Still unreadable, in another way: nothing more.
    if (unlink(path.c_str()) != 0) {
        rmdir(path.c_str());  // the folder of the directory case; nothing when deleted
    }
    RunFor(0.5);
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    RunFor(0.5);
    EXPECT_EQ(events.kinds.size(), 1u);
    ASSERT_EQ(rmdir(path.c_str()), 0);
    WriteWholeFile(path, kFirst, "wb");
    GetParam().makeUnreadable(path);
    RunFor(0.5);
    EXPECT_EQ(events.kinds.size(), 1u) << "nothing printed until it can be read again";

    GetParam().makeReadable(path, kSecond);
    RunFor(0.5);
    ASSERT_EQ(events.kinds.size(), 2u);
    EXPECT_EQ(events.kinds[1], FileWatchEvent::changed);
    EXPECT_EQ(events.texts[1], kSecond);

    // Readable again, so the next loss is reported again.
    ASSERT_EQ(unlink(path.c_str()), 0);
    RunFor(0.5);
    ASSERT_EQ(events.kinds.size(), 3u);
    EXPECT_EQ(events.kinds[2], FileWatchEvent::unreadable);
}

INSTANTIATE_TEST_SUITE_P(Ways, WatchUnreadableTest, testing::ValuesIn(UnreadableCases()),
                         [](const testing::TestParamInfo<UnreadableCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

// The loader has already said the file cannot be opened: the watch stays
// quiet until the file appears.
TEST_F(ShaderFileWatchTest, AFileMissingAtTheStartIsTakenWhenItAppears)
{
    ASSERT_EQ(unlink(path.c_str()), 0);
    StartFileWatch(watch, path, now);
    RunFor(1.0);
    EXPECT_TRUE(events.kinds.empty());
    WriteWholeFile(path, kSecond, "wb");
    RunFor(0.3);
    ASSERT_EQ(events.kinds.size(), 1u);
    EXPECT_EQ(events.kinds[0], FileWatchEvent::changed);
    EXPECT_EQ(events.texts[0], kSecond);
}

TEST(FileStampTest, TellsApartEveryKindOfChange)
{
    ScratchDir dir;
    const std::string path = dir.WriteFile("f", "abc");
    const FileStamp start = StampOf(path);
    ASSERT_TRUE(start.exists);
    EXPECT_EQ(StampOf(path), start);
    EXPECT_EQ(StampOf(dir.Path() + "/missing"), FileStamp());

    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    const FileStamp chmodded = StampOf(path);
    EXPECT_NE(chmodded, start);
    dir.WriteFile("g", "abc");
    ASSERT_EQ(std::rename((dir.Path() + "/g").c_str(), path.c_str()), 0);
    EXPECT_NE(StampOf(path), chmodded) << "another inode";
}

}  // namespace
