// Plain value types shared by the toolkit and the programs: colours, pixel
// buffers, rectangles in twips and the rounding rule for twips to pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace tk {

// A colour as 0x00RRGGBB. The back ends convert it to whatever the platform
// wants (COLORREF on Windows is 0x00BBGGRR).
using Color = std::uint32_t;

// The platform window handle (an HWND on Windows).
using WindowHandle = void*;

constexpr Color MakeColor(int r, int g, int b) {
    return (static_cast<Color>(r & 0xFF) << 16) | (static_cast<Color>(g & 0xFF) << 8) |
           static_cast<Color>(b & 0xFF);
}
constexpr int RedOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return static_cast<int>(c & 0xFF); }

// A top-down, row-major buffer of 0x00RRGGBB pixels. Reading or writing
// outside the buffer is ignored (reads give 0), so drawing code may clip.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<Color> pixels;

    Bitmap() = default;
    Bitmap(int w, int h, Color fill = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

    Color At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
    void Set(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        pixels[static_cast<std::size_t>(y) * width + x] = c;
    }
};

// A rectangle in twips, relative to the client area of its form.
struct Rect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// Rounds to the nearest whole number, a half going to the even neighbour.
// Used wherever twips become pixels.
long RoundHalfEven(double v);

}  // namespace tk
