// Pictures: immutable images shared between widgets by reference.
//
// A picture is one object; showing it in several widgets shares it, and two
// widgets show "the same picture" only when they hold the very same object
// (compare the PictureRef pointers, never the pixels). A picture loaded from a
// file is a new object at every load. The platform resource behind a picture
// (a GDI bitmap on Windows) is released when the last reference goes.
//
// Portable here: counting the live pictures and reading BMP files (through
// OpenInput and DecodeBmp). The back end holds the pixels and makes pictures.
#pragma once

#include <memory>
#include <string>

#include "toolkit/bmp.h"
#include "toolkit/types.h"

namespace tk {

class Picture {
public:
    struct Native;  // the back end's (toolkit/backend.h)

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
    // Counts itself in LivePictures() for as long as the picture lives.
    struct Counted {
        Counted();
        ~Counted();
        Counted(const Counted&) = delete;
        Counted& operator=(const Counted&) = delete;
    };

    Counted counted_;
    int width_;
    int height_;
    std::unique_ptr<Native> native_;
};

using PictureRef = std::shared_ptr<Picture>;

// Loads a BMP file. Returns nullptr on any failure: a missing file, a folder,
// an empty, truncated, malformed or foreign file, or more than
// kMaxPicturePixels (see toolkit/bmp.h for what is read). Never throws,
// never shows anything.
PictureRef LoadPicture(const std::string& path);

// Reads a BMP file through OpenInput, at most kMaxBmpFileBytes of it, and
// decodes it; false as LoadPicture gives nullptr. LoadPicture is this and
// MakePicture.
bool ReadBmpFile(const std::string& path, Bitmap& out);
// The reading part of it: the file's bytes, or false (bytes empty) when it
// cannot be opened or is longer than kMaxBmpFileBytes.
bool ReadBmpBytes(const std::string& path, std::string& bytes);

// Makes a picture from pixels (used for the pictures a program draws itself).
PictureRef MakePicture(const Bitmap& bitmap);

// How many picture objects are alive in the process; for leak tests.
long LivePictures();

}  // namespace tk
