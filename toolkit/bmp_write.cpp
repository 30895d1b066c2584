/*
 * Builds a complete uncompressed 24-bit BMP file in memory from top-down pixels, writing the
 * headers into a zero-filled string and then the rows in bottom-up order.
 */
#include "toolkit/bmp_write.h"

#include <cstdint>

namespace tk {

namespace {

// Stores the low bytes of v, lowest first, so 2835 in four bytes becomes 13 0B 00 00 in
// hexadecimal. The string must already reach past at + bytes, as nothing here grows it.
void Put(std::string& out, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

// A negative width or height counts as zero; with either at zero no pixel is read.
std::string EncodeBmp24(int width, int height, const Color* pixels) {
    const std::uint32_t w = width > 0 ? static_cast<std::uint32_t>(width) : 0;
    const std::uint32_t h = height > 0 ? static_cast<std::uint32_t>(height) : 0;
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and occupy 16.
    const std::uint32_t rowBytes = (w * 3 + 3) & ~3u;
    const std::uint32_t headerBytes = 14 + 40;
    // The zero fill also supplies the row padding and the header fields not set below.
    std::string out(headerBytes + static_cast<std::size_t>(rowBytes) * h, '\0');
    out[0] = 'B';
    out[1] = 'M';
    Put(out, 2, static_cast<std::uint32_t>(out.size()), 4);  // the file's size
    Put(out, 10, headerBytes, 4);                            // where the pixels begin
    Put(out, 14, 40, 4);                                     // the info header's size
    Put(out, 18, w, 4);
    Put(out, 22, h, 4);  // positive: bottom-up
    Put(out, 26, 1, 2);  // planes
    Put(out, 28, 24, 2);
    Put(out, 34, rowBytes * h, 4);  // uncompressed (compression 0), the pixels' size
    Put(out, 38, 2835, 4);          // 72 dots an inch, in pixels a metre
    Put(out, 42, 2835, 4);
    for (std::uint32_t y = 0; y < h; ++y) {
        std::size_t at = headerBytes + static_cast<std::size_t>(h - 1 - y) * rowBytes;
        for (std::uint32_t x = 0; x < w; ++x, at += 3) {
            const Color c = pixels[static_cast<std::size_t>(y) * w + x];
            out[at] = static_cast<char>(BlueOf(c));
            out[at + 1] = static_cast<char>(GreenOf(c));
            out[at + 2] = static_cast<char>(RedOf(c));
        }
    }
    return out;
}

}  // namespace tk
