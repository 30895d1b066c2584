// The project's one BMP writer: the demo disc's pictures, the converter's
// and the tests' are all written by it.
#pragma once

#include <string>

#include "toolkit/types.h"

namespace tk {

// A 24-bit uncompressed Windows bitmap with a 40-byte info header, the form
// every Windows picture loader takes: rows stored bottom-up, blue green red,
// each padded to a multiple of four bytes. pixels holds width * height
// 0x00RRGGBB values, top row first.
std::string EncodeBmp24(int width, int height, const Color* pixels);

inline std::string EncodeBmp24(const Bitmap& bitmap) {
    return EncodeBmp24(bitmap.width, bitmap.height, bitmap.pixels.data());
}

}  // namespace tk
