// BMP files made on the spot, for tests of both back ends.
#pragma once

#include <string>

#include "toolkit/types.h"

namespace testbmp {

// A 24-bit BMP. pixel(x, y) gives 0x00RRGGBB, y from the top. Rows are
// stored bottom-up, each padded to four bytes.
template <typename PixelFn>
std::string Bmp(int w, int h, PixelFn pixel) {
    const int row = (w * 3 + 3) & ~3;
    const unsigned size = 54 + static_cast<unsigned>(row) * h;
    std::string b(size, '\0');
    auto put32 = [&](int at, unsigned v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<unsigned>(w));
    put32(22, static_cast<unsigned>(h));
    b[26] = 1;
    b[28] = 24;
    put32(34, static_cast<unsigned>(row) * h);
    for (int y = 0; y < h; ++y) {
        const int stored = h - 1 - y;
        for (int x = 0; x < w; ++x) {
            const tk::Color c = pixel(x, y);
            const int at = 54 + stored * row + x * 3;
            b[at] = static_cast<char>(tk::BlueOf(c));
            b[at + 1] = static_cast<char>(tk::GreenOf(c));
            b[at + 2] = static_cast<char>(tk::RedOf(c));
        }
    }
    return b;
}

inline std::string SolidBmp(int w, int h, tk::Color c) {
    return Bmp(w, h, [c](int, int) { return c; });
}

}  // namespace testbmp
