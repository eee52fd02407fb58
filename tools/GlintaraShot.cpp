// glintara_shot: renders one frame of the demo's real scene, with the real
// shader file, after a list of key presses handed to the demo's own key
// handler, and writes it as a PNG. The animation phase is fixed, so the
// same keys give the same picture on the same machine.
//
//   glintara_shot OUTPUT.png "KEYS" [SHADER_DIR]
//
// KEYS as ParseKeyPresses reads them, e.g. "W P" for filled Phong shading.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/Scene.h"
#include "tools/SceneWindow.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Puts the orbiting ellipsoid beside the crossed cylinders, in full view.
constexpr double kPicturePhase = 0.3;

struct Rgb8Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // rows top to bottom, 3 bytes a pixel
};

// GL's rows run bottom to top; PNG's top to bottom.
Rgb8Image ReadBackFrame()
{
    Rgb8Image image;
    image.width = kWidth;
    image.height = kHeight;
    std::vector<unsigned char> glRows(static_cast<std::size_t>(3 * kWidth * kHeight));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, glRows.data());
    image.pixels.resize(glRows.size());
    const std::size_t rowBytes = static_cast<std::size_t>(3 * kWidth);
    for (int y = 0; y < kHeight; y++) {
        const unsigned char* from = &glRows[static_cast<std::size_t>(kHeight - 1 - y) * rowBytes];
        std::copy(from, from + rowBytes, &image.pixels[static_cast<std::size_t>(y) * rowBytes]);
    }
    return image;
}

// No time stamp or other varying chunk is written, so equal pixels give
// equal files.
bool WritePng(const std::string& path, const Rgb8Image& image)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) {
        perror(path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        fprintf(stderr, "glintara_shot: libpng could not start\n");
        png_destroy_write_struct(&png, nullptr);
        fclose(file);
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; y++) {
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(
            &image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(3 * image.width)]);
    }
    if (setjmp(png_jmpbuf(png))) {
        fprintf(stderr, "glintara_shot: writing %s failed\n", path.c_str());
        png_destroy_write_struct(&png, &info);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        fprintf(stderr, "usage: glintara_shot OUTPUT.png \"KEYS\" [SHADER_DIR]\n");
        return 2;
    }
    const std::string output = argv[1];
    std::vector<KeyPress> presses;
    if (!ParseKeyPresses(argv[2], presses)) {
        return 2;
    }
    const std::string shaderDir = argc == 4 ? argv[3] : GLINTARA_DATA_DIR;

    GLFWwindow* window = OpenSceneWindow(shaderDir);
    if (window == nullptr) {
        return 1;
    }
    PressKeys(window, presses);
    orbitPhase = kPicturePhase;
    DrawSceneFrame();
    glFinish();
    const Rgb8Image image = ReadBackFrame();
    CloseSceneWindow(window);
    return WritePng(output, image) ? 0 : 1;
}
