// The stat-based watch of the shader file and the demo's use of it.
//
// The file is opened without blocking and checked to be a regular file
// before it is read, so a folder or a pipe put in its place is "cannot be
// read" and never stalls the frame loop.
#include "app/live/ShaderFileWatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/live/ShaderReload.h"
#include "lighting/ShaderFileName.h"

namespace {

FileStamp StampOfStat(const struct stat& info)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.mode = info.st_mode;
    stamp.size = info.st_size;
    // The fields' names differ between systems: CMake finds them.
    stamp.modifiedSeconds = static_cast<long long>(info.GLINTARA_STAT_MODIFIED.tv_sec);
    stamp.modifiedNanoseconds = info.GLINTARA_STAT_MODIFIED.tv_nsec;
    stamp.changedSeconds = static_cast<long long>(info.GLINTARA_STAT_CHANGED.tv_sec);
    stamp.changedNanoseconds = info.GLINTARA_STAT_CHANGED.tv_nsec;
    return stamp;
}

bool CanBeRead(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    return regular;
}

FileWatchEvent TakeUnreadable(FileWatch& watch, const FileStamp& now)
{
    watch.taken = now;
    if (watch.unreadableReported) {
        return FileWatchEvent::none;
    }
    watch.unreadableReported = true;
    return FileWatchEvent::unreadable;
}

// Another non-empty regular file stands where a file stood at the last
// look: a save by rename, whole when it appears (the editor wrote it under
// another name first), so it needs no wait to be stable. A file deleted and
// written anew between two looks looks the same; should a look fall inside
// its writing, the read's own stamp check or the next state's build puts
// it right.
bool IsReplacement(const FileStamp& before, const FileStamp& after)
{
    return before.exists && after.exists && S_ISREG(after.mode) && after.size > 0 &&
           (before.device != after.device || before.inode != after.inode);
}

FileWatch shaderFileWatch;
void (*afterShaderFileRebuild)() = nullptr;

}  // namespace

bool operator==(const FileStamp& a, const FileStamp& b)
{
    if (!a.exists || !b.exists) {
        return a.exists == b.exists;
    }
    return a.device == b.device && a.inode == b.inode && a.mode == b.mode && a.size == b.size &&
           a.modifiedSeconds == b.modifiedSeconds &&
           a.modifiedNanoseconds == b.modifiedNanoseconds && a.changedSeconds == b.changedSeconds &&
           a.changedNanoseconds == b.changedNanoseconds;
}

bool operator!=(const FileStamp& a, const FileStamp& b)
{
    return !(a == b);
}

FileStamp StampOf(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        return FileStamp();
    }
    return StampOfStat(info);
}

bool ReadStableFile(const std::string& path, const FileStamp& expected, std::string& text)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    text.clear();
    if (ok) {
        text.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[65536];
        ssize_t got = 0;
        while ((got = read(fd, buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        ok = got == 0 && fstat(fd, &info) == 0 && StampOfStat(info) == expected;
    }
    close(fd);
    return ok;
}

void StartFileWatch(FileWatch& watch, const std::string& path, double now)
{
    watch.path = path;
    watch.lastCheck = now;
    watch.taken = StampOf(path);
    watch.seen = watch.taken;
    watch.seenSince = now;
    watch.unreadableReported = !CanBeRead(path);
}

FileWatchEvent CheckFileWatch(FileWatch& watch, double now, std::string& text)
{
    if (now - watch.lastCheck < watch.interval) {
        return FileWatchEvent::none;
    }
    watch.lastCheck = now;
    const FileStamp stamp = StampOf(watch.path);
    bool replaced = false;
    if (stamp != watch.seen) {
        replaced = IsReplacement(watch.seen, stamp);
        watch.seen = stamp;
        watch.seenSince = now;
        if (!replaced) {
            return FileWatchEvent::none;
        }
    }
    if (stamp == watch.taken || (!replaced && now - watch.seenSince < watch.stableAfter)) {
        return FileWatchEvent::none;
    }
    if (!stamp.exists || !S_ISREG(stamp.mode)) {
        return TakeUnreadable(watch, stamp);
    }
    if (!ReadStableFile(watch.path, stamp, text)) {
        // Changed while being read: wait until it is stable again. Other
        // read failures leave the stamp as it is: the file cannot be read.
        if (StampOf(watch.path) != stamp) {
            return FileWatchEvent::none;
        }
        return TakeUnreadable(watch, stamp);
    }
    watch.taken = stamp;
    watch.unreadableReported = false;
    return FileWatchEvent::changed;
}

void StartShaderFileWatch(double now)
{
    StartFileWatch(shaderFileWatch, kShaderFileName, now);
}

void FollowShaderFileRebuilds(void (*afterRebuild)())
{
    afterShaderFileRebuild = afterRebuild;
}

void PollShaderFileWatch(double now)
{
    std::string text;
    switch (CheckFileWatch(shaderFileWatch, now, text)) {
        case FileWatchEvent::changed:
            ReloadShaderText(text);
            if (afterShaderFileRebuild != nullptr) {
                afterShaderFileRebuild();
            }
            break;
        case FileWatchEvent::unreadable:
            ReportShaderFileUnreadable();
            break;
        case FileWatchEvent::none:
            break;
    }
}
