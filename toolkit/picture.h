// Pictures: immutable images shared between widgets by reference.
//
// A picture is one object; showing it in several widgets shares it, and two
// widgets show "the same picture" only when they hold the very same object
// (compare the PictureRef pointers, never the pixels). A picture loaded from a
// file is a new object at every load. The platform resource behind a picture
// (a GDI bitmap on Windows) is released when the last reference goes.
#pragma once

#include <memory>
#include <string>

#include "toolkit/types.h"

namespace tk {

class Picture {
public:
    struct Native;  // defined by the back end

    Picture(int width, int height, std::unique_ptr<Native> native);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int Width() const { return width_; }    // pixels
    int Height() const { return height_; }  // pixels

    // The pixel at (x, y) from the top-left, as 0x00RRGGBB; 0 outside.
    Color Pixel(int x, int y) const;

    Native* native() const { return native_.get(); }

private:
    int width_;
    int height_;
    std::unique_ptr<Native> native_;
};

using PictureRef = std::shared_ptr<Picture>;

// The largest picture LoadPicture accepts. A file claiming more is refused
// before it is decoded: 16 M pixels (4096 x 4096, 64 MB as 32-bit pixels) is
// far beyond any title or background, and two such pictures still fit a
// 32-bit process.
constexpr long long kMaxPicturePixels = 16ll * 1024 * 1024;

// Loads a BMP file. Returns nullptr on any failure: a missing file, a folder,
// an empty, truncated or foreign file, or dimensions too large to hold. Never
// throws, never shows anything.
PictureRef LoadPicture(const std::string& path);

// Makes a picture from pixels (used for the pictures a program draws itself).
PictureRef MakePicture(const Bitmap& bitmap);

// How many picture objects are alive in the process; for leak tests.
long LivePictures();

}  // namespace tk
