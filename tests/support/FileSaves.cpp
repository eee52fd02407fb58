// Real saves and real unreadable files for the file watch's tests.
#include "tests/support/FileSaves.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>

// An ASSERT that fails returns from this function only, so a caller such as SaveRenameOver still
// runs its next step. The fclose result is checked because buffered bytes may reach the disk only
// there.
void WriteWholeFile(const std::string& path, const std::string& text, const char* mode)
{
    FILE* file = std::fopen(path.c_str(), mode);
    ASSERT_NE(file, nullptr) << path;
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    ASSERT_EQ(std::fclose(file), 0);
}

void SaveInPlace(const std::string& path, const std::string& text)
{
    // "r+b" neither creates nor empties the file, so it must already exist. Writing 3 bytes over
    // 10 leaves 7 old ones at the end until truncate cuts them off.
    WriteWholeFile(path, text, "r+b");
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(text.size())), 0);
}

void SaveRenameOver(const std::string& path, const std::string& text)
{
    WriteWholeFile(path + ".tmp", text, "wb");
    // The temporary name lies in the same folder, so rename replaces the old file in one step and
    // a reader never finds it half written.
    ASSERT_EQ(std::rename((path + ".tmp").c_str(), path.c_str()), 0);
}

const std::vector<UnreadableCase>& UnreadableCases()
{
    // The lambdas capture nothing, which lets them convert to the plain function pointers of
    // UnreadableCase.
    static const std::vector<UnreadableCase> cases = {
        {"Deleted", [](const std::string& path) { ASSERT_EQ(unlink(path.c_str()), 0); },
         [](const std::string& path, const std::string& text) { WriteWholeFile(path, text, "wb"); },
         false},
        {"DirectoryInItsPlace",
         [](const std::string& path) {
             ASSERT_EQ(unlink(path.c_str()), 0);
             ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
         },
         [](const std::string& path, const std::string& text) {
             ASSERT_EQ(rmdir(path.c_str()), 0);
             WriteWholeFile(path, text, "wb");
         },
         false},
        // Opening a pipe for reading would wait for a writer: it must be
        // taken as unreadable without stalling the frame loop.
        {"PipeInItsPlace",
         [](const std::string& path) {
             ASSERT_EQ(unlink(path.c_str()), 0);
             ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
         },
         [](const std::string& path, const std::string& text) {
             // The pipe has to go first: opening it for writing would wait for a reader.
             ASSERT_EQ(unlink(path.c_str()), 0);
             WriteWholeFile(path, text, "wb");
         },
         false},
        {"NoReadPermission", [](const std::string& path) { ASSERT_EQ(chmod(path.c_str(), 0), 0); },
         [](const std::string& path, const std::string& text) {
             // Permission comes back before SaveInPlace, whose "r+b" needs both read and write
             // access.
             ASSERT_EQ(chmod(path.c_str(), 0644), 0);
             SaveInPlace(path, text);
         },
         true},
    };
    return cases;
}

// What gtest prints of a case: its name, not its bytes.
void PrintTo(const UnreadableCase& c, std::ostream* os)
{
    *os << c.name;
}
