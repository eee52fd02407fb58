// Scratch files and folders for tests, removed when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

// A fresh empty folder under the system's temporary folder.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return path; }
    // Writes `bytes` to Path()/name and returns the full path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const;

private:
    std::string path;
};

// Path of a file of the source tree, e.g. SourcePath("data/Vantrel.glsl").
std::string SourcePath(const std::string& relative);

std::string ReadWholeFile(const std::string& path);

// Runs `fn` with the working directory set to `dir`, then restores it. A
// folder that cannot be entered fails the calling test and `fn` is not run.
template <typename Fn>
void InDirectory(const std::string& dir, Fn fn)
{
    char previous[PATH_MAX];
    if (getcwd(previous, sizeof previous) == nullptr || chdir(dir.c_str()) != 0) {
        ADD_FAILURE() << "cannot enter " << dir;
        return;
    }
    fn();
    if (chdir(previous) != 0) {
        ADD_FAILURE() << "cannot return to " << previous;
    }
}
