// Fuzz target for the picture converter's input side: no bytes may make the
// decoders (PNG, JPEG, GIF through stb_image, 32-bit BMPs with alpha through
// the toolkit's reader) read or write out of bounds, and a picture they give
// must be whole. Each picture is then fitted to a size taken from the
// input's first bytes and to the title's own, and written as a BMP that the
// menu's reader must take back pixel for pixel.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/check/picture_convert.h"
#include "toolkit/bmp.h"
#include "toolkit/bmp_write.h"

namespace {

// Small enough to keep each run quick; the limit itself is part of what is
// tried (pictures of more pixels must be refused before they are decoded).
constexpr long long kFuzzPixels = 1 << 20;

void FitAndWrite(const check::RgbaPicture& picture, int width, int height, tk::Color background) {
    check::Fitting fit;
    const tk::Bitmap out = check::FitPicture(picture, width, height, background, &fit);
    if (out.width != width || out.height != height) std::abort();
    if (out.pixels.size() != static_cast<std::size_t>(width) * height) std::abort();
    if (fit.width < 1 || fit.height < 1 || fit.left < 0 || fit.top < 0 || fit.left + fit.width > width ||
        fit.top + fit.height > height)
        std::abort();
    // What lies outside the picture's place is the background colour.
    if (fit.top > 0 && out.pixels[0] != background) std::abort();
    if (fit.left > 0 && out.pixels[static_cast<std::size_t>(height / 2) * width] != background) std::abort();
    const std::string bmp = tk::EncodeBmp24(out);
    tk::Bitmap back;
    if (!tk::DecodeBmp(reinterpret_cast<const unsigned char*>(bmp.data()), bmp.size(), back)) std::abort();
    if (back.width != width || back.height != height || back.pixels != out.pixels) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    check::RgbaPicture picture;
    std::string problem;
    if (!check::DecodePicture(bytes, picture, problem, kFuzzPixels)) {
        if (problem.empty() || picture.width || picture.height || !picture.pixels.empty()) std::abort();
        return 0;
    }
    if (picture.width <= 0 || picture.height <= 0) std::abort();
    if (static_cast<long long>(picture.width) * picture.height > kFuzzPixels) std::abort();
    if (picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) std::abort();

    const tk::Color background = size >= 3 ? tk::MakeColor(data[size - 1], data[size - 2], data[size - 3]) : 0;
    FitAndWrite(picture, 176, 73, background);
    if (size >= 2) FitAndWrite(picture, 1 + data[size / 2] % 64, 1 + data[size / 3] % 64, background);
    return 0;
}
