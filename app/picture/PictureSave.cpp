// The picture save: one request at a time, read back with glReadPixels
// between the scene and the panel, so the panel never lands in the file.
#include "app/picture/PictureSave.h"

#include <GL/glew.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/picture/PngFile.h"

namespace {

// A request only sets a flag. The next SavePictureIfRequested call clears it, picks a numbered
// path, reads the framebuffer into top-down RGB rows and hands them to the PNG writer. The folder
// and the flag are the only state kept between calls, so SetPictureFolder affects the next path
// worked out, not a picture already written.
std::string pictureFolder;
bool saveRequested = false;

bool Exists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::string PicturePath(int number)
{
    char name[32];
    std::snprintf(name, sizeof name, "glintara-%04d.png", number);
    if (pictureFolder.empty()) {
        return name;
    }
    const bool slash = pictureFolder.back() == '/';
    return pictureFolder + (slash ? "" : "/") + name;
}

// GL's rows run bottom to top; a PNG's top to bottom.
std::vector<unsigned char> ReadFramebuffer(int width, int height)
{
    const std::size_t row = 3 * static_cast<std::size_t>(width);
    std::vector<unsigned char> bottomUp(row * static_cast<std::size_t>(height));
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    // The buffer has exactly 3 * width bytes a row. With an alignment of 4, a width of 5 would
    // take 16 bytes a row instead of 15, and a picture of several rows would run past the buffer's
    // end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    std::vector<unsigned char> topDown(bottomUp.size());
    for (int y = 0; y < height; y++) {
        // With height 3, y = 0 takes row 2 and y = 2 takes row 0.
        const std::size_t from = row * static_cast<std::size_t>(height - 1 - y);
        std::copy(bottomUp.begin() + static_cast<std::ptrdiff_t>(from),
                  bottomUp.begin() + static_cast<std::ptrdiff_t>(from + row),
                  topDown.begin() + static_cast<std::ptrdiff_t>(row * y));
    }
    return topDown;
}

}  // namespace

void SetPictureFolder(const std::string& folder)
{
    pictureFolder = folder;
}

void RequestPictureSave()
{
    saveRequested = true;
}

std::string NextPicturePath()
{
    int number = 1;
    while (Exists(PicturePath(number)) && number < 9999) {
        number++;
    }
    return PicturePath(number);
}

void SavePictureIfRequested(int width, int height)
{
    if (!saveRequested) {
        return;
    }
    // Cleared before anything can fail, so a failed write or an empty framebuffer uses up the
    // request instead of repeating it every frame.
    saveRequested = false;
    if (width <= 0 || height <= 0) {
        return;  // nothing drawn to save
    }
    const std::string path = NextPicturePath();
    std::string error;
    if (WritePngFile(path, width, height, ReadFramebuffer(width, height), error)) {
        std::printf("Picture saved: %s\n", path.c_str());
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "Save picture: cannot write %s: %s\n", path.c_str(), error.c_str());
        std::fflush(stderr);
    }
}
