// The ways an editor saves a file, and the ways a file stops being
// readable, as the file watch's unit tests and the live-edit end-to-end
// tests both make them with real files.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Writes `text` through fopen(path, mode): "wb" makes a new file (or
// empties the old one), "r+b" writes over the old one's bytes. Fails the
// calling test when the file cannot be written.
void WriteWholeFile(const std::string& path, const std::string& text, const char* mode);
// The same file, written over and cut to the new length: its inode stays.
void SaveInPlace(const std::string& path, const std::string& text);
// Written whole as PATH.tmp and renamed over PATH: a new inode appears.
void SaveRenameOver(const std::string& path, const std::string& text);

// A way the file at a path cannot be read, and back to a readable file
// holding a given text.
struct UnreadableCase {
    const char* name;
    void (*makeUnreadable)(const std::string& path);
    void (*makeReadable)(const std::string& path, const std::string& text);
    bool needsNonRoot;  // root reads a file without read permission
};
// Deleted, a folder or a pipe in its place, no read permission.
const std::vector<UnreadableCase>& UnreadableCases();
// What gtest prints of a case: its name.
void PrintTo(const UnreadableCase& c, std::ostream* os);
