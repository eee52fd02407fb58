// Scratch folders and source-tree paths for tests.
#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// Gives a test a temporary folder that lasts as long as its object, and finds and reads files of
// the source tree.
ScratchDir::ScratchDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "glintara-XXXXXX").string();
    // mkdtemp fills in the X's in place, so it needs a writable buffer; on failure path stays
    // empty and the destructor removes nothing.
    if (mkdtemp(pattern.data()) != nullptr) {
        path = pattern;
    }
}

ScratchDir::~ScratchDir()
{
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    if (!path.empty()) {
        std::filesystem::remove_all(path, ignored);
    }
}

std::string ScratchDir::WriteFile(const std::string& name, const std::string& bytes) const
{
    const std::string full = path + "/" + name;
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full;
}

std::string SourcePath(const std::string& relative)
{
    const char* root = std::getenv("GLINTARA_SOURCE_DIR");
    return std::string(root != nullptr ? root : GLINTARA_DEFAULT_SOURCE_DIR) + "/" + relative;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
