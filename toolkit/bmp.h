// The toolkit's one BMP reader, the same on every platform: it checks a
// whole Windows bitmap file against its own length and decodes it to pixels.
// Both back ends load pictures through it, so a file shows the same, or is
// refused the same, everywhere.
//
// Read: the 14-byte file header, then an info header of 12 bytes (the old
// core header), 40 (BITMAPINFOHEADER), 52, 56, 108 (V4) or 124 (V5) bytes;
// 1, 4, 8, 16, 24 and 32 bits per pixel; uncompressed, RLE8 (8 bits), RLE4
// (4 bits) and bit fields (16 and 32 bits); rows bottom-up or, uncompressed,
// top-down (a negative height). Alpha is ignored.
#pragma once

#include <cstddef>

#include "toolkit/types.h"

namespace tk {

// The largest picture accepted: 16 M pixels (4096 x 4096, 64 MB as 32-bit
// pixels) is far beyond any title or background, and two such pictures still
// fit a 32-bit process.
constexpr long long kMaxPicturePixels = 16ll * 1024 * 1024;

// The longest BMP file read: the pixels of the largest picture at 32 bits,
// with room for headers, a palette and a gap before the pixels. A longer
// file is refused unread.
constexpr std::size_t kMaxBmpFileBytes = static_cast<std::size_t>(4 * kMaxPicturePixels) + (1u << 20);

// Decodes the BMP file held in data[0, size) into out (top-down 0x00RRGGBB).
// False, with out left empty, for anything malformed: not a BMP, a header
// the file does not hold or that does not make sense, a format not listed
// above, too many pixels, a palette larger than the bit depth allows or
// reaching past the pixels, a pixel offset at or beyond the end, or rows
// that the file is too short for.
//
// Compressed pixels are read as far as they go: a run stream that ends
// early, or moves past the last row, leaves the rest of the picture in the
// first palette colour, as do the pixels it skips. Runs and moves beyond a
// row's end are dropped. A palette index beyond the palette is black.
bool DecodeBmp(const unsigned char* data, std::size_t size, Bitmap& out);

// Where a picture is decoded to: asked once, when every check has passed,
// for width * height pixels (top-down rows, each width long) that the
// decoder then fills in whole; nullptr gives up.
class PixelPlace {
public:
    virtual Color* Pixels(int width, int height) = 0;

protected:
    ~PixelPlace() = default;
};

// DecodeBmp into pixels of the caller's (a bitmap of the platform's, say),
// with the same checks: false, and no pixels asked for, for a file that the
// other refuses; false too when the place gives none.
bool DecodeBmp(const unsigned char* data, std::size_t size, PixelPlace& place);

}  // namespace tk
