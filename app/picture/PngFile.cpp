// The PNG encoder: signature, IHDR, one IDAT of stored deflate blocks
// (each at most 65535 bytes), IEND; CRC-32 per chunk and Adler-32 over
// the filtered rows, as the format asks.
#include "app/picture/PngFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Builds the whole PNG in memory and then writes it to disk in one call. EncodePng passes the
// pixels through FilteredRows and StoredZlib, and PutChunk frames each part with its length and
// CRC; WritePngFile saves the result and reports failures through its error string. The sizes are
// not checked against the pixels here, so rgb must hold at least 3 * width * height bytes.
constexpr std::size_t kStoredBlockMax = 65535;

// Built once, on the first call. Each entry is the effect of eight single-bit CRC steps on one
// byte value, which lets Crc32 advance a whole byte per lookup.
const std::array<std::uint32_t, 256>& CrcTable()
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; n++) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; k++) {
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    return table;
}

std::uint32_t Crc32(const unsigned char* data, std::size_t size)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; i++) {
        c = CrcTable()[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const std::vector<unsigned char>& data)
{
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (unsigned char byte : data) {
        // Reducing at every byte keeps both sums below 65521, so neither overflows and each fits
        // its 16-bit half of the result. The single byte 1 gives a = 2 and b = 2, hence
        // 0x00020002.
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

void PutBigEndian(std::vector<unsigned char>& out, std::uint32_t x)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>((x >> shift) & 0xFFu));
    }
}

void PutChunk(std::vector<unsigned char>& out, const char* type,
              const std::vector<unsigned char>& data)
{
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // An offset rather than a pointer, because the inserts below may reallocate the vector. The
    // CRC starts here: it covers the type and the data but not the length.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(&out[typeAt], 4 + data.size()));
}

// Every row led by filter byte 0 (none).
std::vector<unsigned char> FilteredRows(int width, int height,
                                        const std::vector<unsigned char>& rgb)
{
    // Each output row is one byte longer than its pixels: a 2 by 2 picture makes 2 * (6 + 1) = 14
    // bytes.
    const std::size_t row = 3 * static_cast<std::size_t>(width);
    std::vector<unsigned char> rows;
    rows.reserve((row + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; y++) {
        rows.push_back(0);
        const auto begin = rgb.begin() + static_cast<std::ptrdiff_t>(row * y);
        rows.insert(rows.end(), begin, begin + static_cast<std::ptrdiff_t>(row));
    }
    return rows;
}

std::vector<unsigned char> StoredZlib(const std::vector<unsigned char>& raw)
{
    std::vector<unsigned char> z = {0x78, 0x01};  // deflate, 32 KB window, no dictionary
    std::size_t at = 0;
    // The body runs at least once, so empty input still yields the final block that a deflate
    // stream must end with.
    do {
        // 70000 bytes become a block of 65535 and a last one of 4465.
        const std::size_t size = std::min(kStoredBlockMax, raw.size() - at);
        const bool last = at + size == raw.size();
        z.push_back(last ? 1 : 0);
        // The length goes low byte first, followed by its complement as a check: 5 is written as
        // 05 00 FA FF. The Adler-32 after the blocks is big-endian instead.
        z.push_back(static_cast<unsigned char>(size & 0xFFu));
        z.push_back(static_cast<unsigned char>(size >> 8));
        z.push_back(static_cast<unsigned char>(~size & 0xFFu));
        z.push_back(static_cast<unsigned char>((~size >> 8) & 0xFFu));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < raw.size());
    PutBigEndian(z, Adler32(raw));
    return z;
}

}  // namespace

std::vector<unsigned char> EncodePng(int width, int height, const std::vector<unsigned char>& rgb)
{
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    // 8 bits, colour type 2 (RGB), deflate, adaptive filtering, no interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(FilteredRows(width, height, rgb)));
    PutChunk(png, "IEND", {});
    return png;
}

bool WritePngFile(const std::string& path, int width, int height,
                  const std::vector<unsigned char>& rgb, std::string& error)
{
    const std::vector<unsigned char> png = EncodePng(width, height, rgb);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Saved now because fclose may change errno before the message is made.
    const int writeErrno = errno;
    // Closing flushes what is still buffered, so a full disk may show up only here; that counts as
    // a failed write too.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = std::strerror(written ? errno : writeErrno);
        std::remove(path.c_str());
        return false;
    }
    return true;
}
