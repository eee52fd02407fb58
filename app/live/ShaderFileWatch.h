// The watch on Vantrel.glsl: checked from the frame loop on the main
// thread with stat, about once a frame, so it needs no thread, no timer and
// no change to the loop's pacing. A change in place is taken once the file
// has been the same at two checks at least 48 ms apart with no other state
// seen in between, so a save that is still being written is never built,
// and such a save is taken one frame after those 48 ms at the latest. A
// save by rename (another file in the place of the one seen at the last
// look) is whole when it appears and is taken at that look.
#pragma once

#include <sys/types.h>

#include <string>

// What stat says of a path; two stamps differ when the file was written,
// truncated, replaced by another file or folder, removed, or had its
// permissions changed.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    long long modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    long long changedSeconds = 0;
    long changedNanoseconds = 0;
};
bool operator==(const FileStamp& a, const FileStamp& b);
bool operator!=(const FileStamp& a, const FileStamp& b);
FileStamp StampOf(const std::string& path);

// Reads a regular file whole. False when it cannot be opened or read, is
// no regular file, or changed while it was read (then it is not stable).
bool ReadStableFile(const std::string& path, const FileStamp& expected, std::string& text);

enum class FileWatchEvent {
    none,        // nothing to do
    changed,     // the file is stable with new contents, now in `text`
    unreadable,  // the file cannot be read, for the first time since it could
};

struct FileWatch {
    std::string path;
    double interval = 0.010;     // seconds at least between two looks
    double stableAfter = 0.048;  // seconds a new state must stay the same
    double lastCheck = 0.0;
    FileStamp taken;         // the state last acted on (or found at the start)
    FileStamp seen;          // the state at the last check
    double seenSince = 0.0;  // when `seen` was first seen
    bool unreadableReported = false;
};

// Takes the file's present state as the one the programs were built from.
// A file that cannot be read at the start counts as reported already: the
// loader has said so.
void StartFileWatch(FileWatch& watch, const std::string& path, double now);
// Looks at the file when `interval` has passed since the last look.
FileWatchEvent CheckFileWatch(FileWatch& watch, double now, std::string& text);

// The demo's watch of "Vantrel.glsl" in the working directory: started
// before the start-up load, polled once per frame with the time in seconds.
void StartShaderFileWatch(double now);
void PollShaderFileWatch(double now);
// Called after every rebuild from a changed file (the lesson's check).
void FollowShaderFileRebuilds(void (*afterRebuild)());
