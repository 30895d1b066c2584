// The BMP reader. Every length is checked against the file before a byte is
// read; sizes are computed in 64 bits so that no header value can wrap them.
#include "toolkit/bmp.h"

#include <algorithm>
#include <cstdint>

namespace tk {
namespace {

using u8 = unsigned char;
using u32 = std::uint32_t;
using i64 = long long;

enum Compression : u32 { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

u32 U16(const u8* p) { return static_cast<u32>(p[0] | (p[1] << 8)); }
u32 U32(const u8* p) { return U16(p) | (U16(p + 2) << 16); }

// One colour channel of a bit-field pixel, widened to 8 bits by repeating
// its bits (5 bits abcde give abcdeabc), or cut to its top 8.
struct Channel {
    u32 mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(u32 m) : mask(m) {
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        while (bits < 32 - shift && (m >> shift) >> bits) ++bits;
    }
    u32 Of(u32 pixel) const {
        if (!bits) return 0;
        const u32 v = (pixel & mask) >> shift;
        if (bits >= 8) return (v >> (bits - 8)) & 0xFF;
        u32 r = v << (8 - bits);
        for (int k = bits; k < 8; k += bits) r |= r >> bits;
        return r;
    }
};

struct Layout {
    i64 width = 0, height = 0;
    bool topDown = false;
    int bits = 0;
    u32 compression = kRgb;
    u32 masks[3] = {0, 0, 0};
    u32 palette[256] = {};
};

// Uncompressed rows: palette indices, bit fields or plain colours, one loop
// per depth.
void DecodeRows(const Layout& f, const u8* pixels, i64 stride, Color* out) {
    const Channel red(f.masks[0]), green(f.masks[1]), blue(f.masks[2]);
    const int w = static_cast<int>(f.width), h = static_cast<int>(f.height);
    const u32* palette = f.palette;
    for (int y = 0; y < h; ++y) {
        const u8* row = pixels + stride * (f.topDown ? y : h - 1 - y);
        Color* to = out + static_cast<std::size_t>(y) * w;
        switch (f.bits) {
            case 1:
                for (int x = 0; x < w; ++x) to[x] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                for (int x = 0; x < w; ++x) to[x] = palette[(row[x >> 1] >> (x & 1 ? 0 : 4)) & 15];
                break;
            case 8:
                for (int x = 0; x < w; ++x) to[x] = palette[row[x]];
                break;
            case 24:
                for (int x = 0; x < w; ++x, row += 3) to[x] = row[0] | (row[1] << 8) | (row[2] << 16);
                break;
            default:
                for (int x = 0; x < w; ++x) {
                    const u32 v = f.bits == 16 ? U16(row + 2 * x) : U32(row + 4 * x);
                    to[x] = (red.Of(v) << 16) | (green.Of(v) << 8) | blue.Of(v);
                }
        }
    }
}

// Run-length encoded rows, bottom-up. Reads nothing past end and writes
// nothing outside the picture, whatever the stream says.
void DecodeRuns(const Layout& f, const u8* s, const u8* end, Color* out) {
    const int w = static_cast<int>(f.width), h = static_cast<int>(f.height);
    const bool four = f.bits == 4;
    int x = 0, y = 0;  // y counts rows from the bottom
    auto put = [&](u32 index) {
        if (x < w) out[static_cast<std::size_t>(h - 1 - y) * w + x++] = f.palette[index];
    };
    while (end - s >= 2 && y < h) {
        const u32 count = s[0], value = s[1];
        s += 2;
        if (count) {  // a run of one index, or of two alternating ones
            for (u32 i = 0; i < count && x < w; ++i)
                put(four ? (i & 1 ? value & 15 : value >> 4) : value);
        } else if (value == 0) {  // end of the row
            x = 0;
            ++y;
        } else if (value == 1) {  // end of the picture
            break;
        } else if (value == 2) {  // a move right and up
            if (end - s < 2) break;
            x += s[0];
            y += s[1];
            if (x > w) x = w;
            s += 2;
        } else {  // so many indices given one by one, padded to an even length
            const i64 bytes = four ? (value + 1) / 2 : value;
            if (end - s < bytes) break;
            for (u32 i = 0; i < value && x < w; ++i)
                put(four ? (i & 1 ? s[i / 2] & 15 : s[i / 2] >> 4) : s[i]);
            s += bytes + (end - s > bytes ? (bytes & 1) : 0);
        }
    }
}

}  // namespace

bool DecodeBmp(const u8* d, std::size_t size, PixelPlace& place) {
    const i64 n = static_cast<i64>(size);
    if (!d || n < 14 + 12 || d[0] != 'B' || d[1] != 'M') return false;
    const i64 offset = U32(d + 10);
    const i64 header = U32(d + 14);

    Layout f;
    int entry = 4;  // bytes per palette entry
    i64 colours = 0;
    if (header == 12) {  // the old core header: 16-bit sizes, no compression
        f.width = U16(d + 18);
        f.height = U16(d + 20);
        f.bits = static_cast<int>(U16(d + 24));
        entry = 3;
        if (f.bits != 1 && f.bits != 4 && f.bits != 8 && f.bits != 24) return false;
    } else if (header == 40 || header == 52 || header == 56 || header == 108 || header == 124) {
        if (n < 14 + header) return false;
        f.width = static_cast<std::int32_t>(U32(d + 18));
        f.height = static_cast<std::int32_t>(U32(d + 22));
        f.bits = static_cast<int>(U16(d + 28));
        f.compression = U32(d + 30);
        colours = U32(d + 46);
        if (header >= 52)
            for (int i = 0; i < 3; ++i) f.masks[i] = U32(d + 54 + 4 * i);
    } else {
        return false;
    }
    if (f.height < 0) {
        f.topDown = true;
        f.height = -f.height;
    }
    if (f.width <= 0 || f.height <= 0 || f.width * f.height > kMaxPicturePixels) return false;

    switch (f.compression) {
        case kRgb:
            if (f.bits != 1 && f.bits != 4 && f.bits != 8 && f.bits != 16 && f.bits != 24 &&
                f.bits != 32)
                return false;
            break;
        case kRle8:
        case kRle4:
            if (f.bits != (f.compression == kRle8 ? 8 : 4) || f.topDown) return false;
            break;
        case kBitFields:
            if (f.bits != 16 && f.bits != 32) return false;
            break;
        default:
            return false;
    }

    i64 at = 14 + header;
    if (f.compression == kBitFields && header == 40) {  // the masks follow the header
        if (n < at + 12) return false;
        for (int i = 0; i < 3; ++i) f.masks[i] = U32(d + at + 4 * i);
        at += 12;
    } else if (f.compression != kBitFields) {
        const bool five = f.bits == 16;
        f.masks[0] = five ? 0x7C00 : 0xFF0000;
        f.masks[1] = five ? 0x03E0 : 0x00FF00;
        f.masks[2] = five ? 0x001F : 0x0000FF;
    }

    // The palette: as many colours as the header names, at most what the bit
    // depth can index. Naming none means a full one, cut short where the
    // pixels begin. A deeper picture may carry one too, which is passed over.
    if (f.bits <= 8) {
        const i64 most = i64(1) << f.bits;
        if (colours > most) return false;
        if (colours == 0) {
            colours = most;
            if (offset >= at && (offset - at) / entry < most) colours = (offset - at) / entry;
        }
    }
    const i64 paletteEnd = at + colours * entry;
    if (f.bits <= 8) {
        if (paletteEnd > n) return false;
        for (i64 i = 0; i < colours; ++i) {
            const u8* p = d + at + i * entry;
            f.palette[i] = MakeColor(p[2], p[1], p[0]);
        }
    }

    // The pixels: where the file header says, or right after the palette
    // when it says nothing.
    const i64 start = offset ? offset : paletteEnd;
    if (start < (f.bits <= 8 ? paletteEnd : at) || start >= n) return false;
    const i64 stride = (f.width * f.bits + 31) / 32 * 4;
    if (f.compression == kRgb || f.compression == kBitFields) {
        // Every row in full, but the last may lack its padding.
        if (n - start < stride * (f.height - 1) + (f.width * f.bits + 7) / 8) return false;
    }

    const bool runs = f.compression == kRle8 || f.compression == kRle4;
    Color* pixels = place.Pixels(static_cast<int>(f.width), static_cast<int>(f.height));
    if (!pixels) return false;
    if (runs) {
        // Pixels a run stream never reaches show the first palette colour,
        // as with the platform's own decoder.
        std::fill(pixels, pixels + f.width * f.height, f.palette[0]);
        DecodeRuns(f, d + start, d + n, pixels);
    } else {
        DecodeRows(f, d + start, stride, pixels);
    }
    return true;
}

bool DecodeBmp(const u8* data, std::size_t size, Bitmap& out) {
    struct Into : PixelPlace {
        Bitmap& out;
        explicit Into(Bitmap& b) : out(b) {}
        Color* Pixels(int width, int height) override {
            out = Bitmap(width, height);
            return out.pixels.data();
        }
    } into(out);
    out = Bitmap();
    return DecodeBmp(data, size, into);
}

}  // namespace tk
