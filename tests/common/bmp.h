// BMP files made on the spot, for tests of both back ends.
#pragma once

#include <string>
#include <vector>

#include "toolkit/bmp_write.h"
#include "toolkit/types.h"

namespace testbmp {

// A 24-bit BMP, written by the project's own writer. pixel(x, y) gives
// 0x00RRGGBB, y from the top.
template <typename PixelFn>
std::string Bmp(int w, int h, PixelFn pixel) {
    std::vector<tk::Color> pixels(static_cast<std::size_t>(w > 0 ? w : 0) * (h > 0 ? h : 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[static_cast<std::size_t>(y) * w + x] = pixel(x, y);
    return tk::EncodeBmp24(w, h, pixels.data());
}

inline std::string SolidBmp(int w, int h, tk::Color c) {
    return Bmp(w, h, [c](int, int) { return c; });
}

// Pixel rows of `bits` per pixel, each padded to four bytes, stored
// bottom-up unless topDown. value(x, y), y from the top, gives the stored
// value: a palette index, a packed 16- or 32-bit pixel, or for 24 bits a
// 0x00RRGGBB colour.
template <typename ValueFn>
std::string Rows(int w, int h, int bits, bool topDown, ValueFn value) {
    const int row = (w * bits + 31) / 32 * 4;
    std::string b(static_cast<std::size_t>(row) * h, '\0');
    for (int y = 0; y < h; ++y) {
        char* r = &b[static_cast<std::size_t>(topDown ? y : h - 1 - y) * row];
        for (int x = 0; x < w; ++x) {
            const unsigned v = value(x, y);
            switch (bits) {
                case 1: r[x / 8] = static_cast<char>(r[x / 8] | ((v & 1) << (7 - x % 8))); break;
                case 4: r[x / 2] = static_cast<char>(r[x / 2] | ((v & 15) << (x % 2 ? 0 : 4))); break;
                case 8: r[x] = static_cast<char>(v); break;
                default:
                    for (int i = 0; i < bits / 8; ++i)
                        r[x * (bits / 8) + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
            }
        }
    }
    return b;
}

// A BMP file of any layout, written field by field as given, so that tests
// can also make files that lie.
struct BmpFile {
    int width = 1;
    int height = 1;  // negative: rows top-down
    int bits = 24;
    unsigned compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    unsigned header = 40;      // 12 (the old core header), 40, 52, 56, 108 or 124
    unsigned colorsUsed = 0;
    std::vector<tk::Color> palette;  // written in full, whatever colorsUsed says
    std::vector<unsigned> masks;     // red, green, blue: after a 40-byte header, else inside it
    std::string pixels;
    // The pixel offset written; -1: right after the palette. The pixels
    // follow a gap up to a larger one, and the palette when it is smaller.
    long long offset = -1;

    std::string Build() const {
        std::string b;
        auto put = [&](unsigned v, int bytes) {
            for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        const bool core = header == 12;
        const unsigned after = 14 + header + (header == 40 ? 4 * static_cast<unsigned>(masks.size()) : 0) +
                               static_cast<unsigned>(palette.size()) * (core ? 3 : 4);
        const unsigned start = offset < 0 ? after : static_cast<unsigned>(offset);
        b += "BM";
        put(start + static_cast<unsigned>(pixels.size()), 4);
        put(0, 4);
        put(start, 4);
        put(header, 4);
        if (core) {
            put(static_cast<unsigned>(width), 2);
            put(static_cast<unsigned>(height), 2);
            put(1, 2);
            put(static_cast<unsigned>(bits), 2);
        } else {
            put(static_cast<unsigned>(width), 4);
            put(static_cast<unsigned>(height), 4);
            put(1, 2);
            put(static_cast<unsigned>(bits), 2);
            put(compression, 4);
            put(static_cast<unsigned>(pixels.size()), 4);
            put(2835, 4);
            put(2835, 4);
            put(colorsUsed, 4);
            put(0, 4);
            std::string rest(header > 40 ? header - 40 : 0, '\0');
            for (std::size_t i = 0; i < masks.size() && 4 * i + 4 <= rest.size(); ++i)
                for (int k = 0; k < 4; ++k) rest[4 * i + k] = static_cast<char>((masks[i] >> (8 * k)) & 0xFF);
            b += rest;
            if (header == 40)
                for (unsigned m : masks) put(m, 4);
        }
        for (tk::Color c : palette) {
            put(c & 0xFFFFFF, 3);
            if (!core) put(0, 1);
        }
        if (b.size() < start) b.resize(start, '\0');  // a gap before the pixels
        return b + pixels;
    }
};

}  // namespace testbmp
