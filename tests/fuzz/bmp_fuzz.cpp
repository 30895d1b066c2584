// Fuzz target for the BMP reader: no bytes may make it read or write out of
// bounds, and a picture it gives must be whole.
//
// Each input is decoded twice: as a file of its own, and as the pixels and
// palette behind a well-formed file header and info header whose fields
// (size, bit depth, compression, colours, pixel offset) come from the
// input's first bytes, so that every layout is reached at once.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "toolkit/bmp.h"

namespace {

void Check(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the given length, so that any read beyond it shows.
    std::vector<std::uint8_t> exact(data, data + size);
    tk::Bitmap out;
    const bool ok = tk::DecodeBmp(exact.data(), exact.size(), out);
    if (!ok) {
        if (out.width || out.height || !out.pixels.empty()) std::abort();
        return;
    }
    if (out.width <= 0 || out.height <= 0) std::abort();
    if (static_cast<long long>(out.width) * out.height > tk::kMaxPicturePixels) std::abort();
    if (out.pixels.size() != static_cast<std::size_t>(out.width) * out.height) std::abort();
    for (tk::Color c : out.pixels)
        if (c >> 24) std::abort();
}

void Put(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Check(data, size);

    if (size < 10) return 0;
    static const std::uint16_t kHeaders[] = {12, 40, 52, 56, 108, 124};
    static const std::uint16_t kBits[] = {1, 4, 8, 16, 24, 32};
    const std::uint32_t header = kHeaders[data[0] % 6];
    const std::uint32_t width = 1 + data[1] % 64, height = 1 + data[2] % 64;
    const bool topDown = data[3] & 1;
    const std::uint32_t bits = kBits[data[3] / 2 % 6];
    const std::uint32_t compression = data[4] % 5;
    const std::uint32_t colours = data[5] & 1 ? data[6] : 0;
    const std::uint32_t gap = data[7] % 16;  // offset past the palette; 15: none given
    const std::size_t rest = size - 8;

    const std::size_t infoEnd = 14 + header;
    std::vector<std::uint8_t> file(infoEnd, 0);
    file[0] = 'B';
    file[1] = 'M';
    Put(file, 2, static_cast<std::uint32_t>(infoEnd + rest), 4);
    Put(file, 14, header, 4);
    if (header == 12) {
        Put(file, 18, width, 2);
        Put(file, 20, height, 2);
        Put(file, 22, 1, 2);
        Put(file, 24, bits, 2);
    } else {
        Put(file, 18, width, 4);
        Put(file, 22, topDown ? static_cast<std::uint32_t>(-static_cast<std::int32_t>(height)) : height, 4);
        Put(file, 26, 1, 2);
        Put(file, 28, bits, 2);
        Put(file, 30, compression, 4);
        Put(file, 46, colours, 4);
    }
    const std::uint32_t paletteBytes =
        bits <= 8 ? (colours ? colours : 1u << bits) * (header == 12 ? 3 : 4) : 0;
    Put(file, 10, gap == 15 ? 0 : static_cast<std::uint32_t>(infoEnd + paletteBytes + gap), 4);
    file.insert(file.end(), data + 8, data + size);
    Check(file.data(), file.size());
    return 0;
}
