// Writing an RGB picture as a PNG file: 8 bits a channel, no filter, the
// image data in zlib's stored (uncompressed) blocks, so no compression
// library is needed and the file is exactly the pixels given.
#pragma once

#include <string>
#include <vector>

// `rgb` holds `height` rows top to bottom, 3 bytes a pixel. False, with
// the reason (the system's word for the failed open or write) in `error`,
// when the file cannot be written; a partly written file is removed.
bool WritePngFile(const std::string& path, int width, int height,
                  const std::vector<unsigned char>& rgb, std::string& error);

// The bytes of that PNG file.
std::vector<unsigned char> EncodePng(int width, int height, const std::vector<unsigned char>& rgb);
