#include "tools/check/media.h"

#include <cstdint>

#include "toolkit/picture.h"

namespace check {

namespace {

std::uint32_t U16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}
std::uint32_t U32(const std::string& b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

// The first bytes as text an author can compare with what they saved.
std::string Opening(const std::string& b) {
    if (b.empty()) return "it is empty";
    if (b.compare(0, 4, "\x89PNG") == 0) return "it is a PNG picture";
    if (b.compare(0, 3, "\xFF\xD8\xFF") == 0) return "it is a JPEG picture";
    if (b.compare(0, 3, "GIF") == 0) return "it is a GIF picture";
    if (b.compare(0, 4, "RIFF") == 0) return "it is a RIFF file (a sound or video)";
    return "it does not begin with the letters BM of a BMP";
}

}  // namespace

// The header rules the menu's picture loading applies, and the limits within
// which the platform's loader reads a BMP without running past its end.
PictureFacts InspectPicture(const std::string& b) {
    PictureFacts out;
    if (b.size() < 2 || b[0] != 'B' || b[1] != 'M') {
        out.verdict = PictureFacts::kNotBmp;
        out.problem = "not a BMP picture: " + Opening(b);
        return out;
    }
    out.verdict = PictureFacts::kRefused;
    if (b.size() < 26) {
        out.problem = "cut short: only " + std::to_string(b.size()) + " bytes, less than a BMP header";
        return out;
    }
    const std::uint32_t header = U32(b, 14);
    long long w, h;
    unsigned bits, compression = 0;
    if (header == 12) {
        w = U16(b, 18);
        h = U16(b, 20);
        bits = U16(b, 24);
    } else if (header >= 40 && header <= 124) {
        if (b.size() < 14 + 40) {
            out.problem = "cut short inside its header";
            return out;
        }
        w = static_cast<std::int32_t>(U32(b, 18));
        h = static_cast<std::int32_t>(U32(b, 22));
        bits = U16(b, 28);
        compression = U32(b, 30);
    } else {
        out.problem = "a header of " + std::to_string(header) + " bytes, which no BMP has";
        return out;
    }
    if (h < 0) h = -h;
    out.width = static_cast<int>(w > 0 && w < (1 << 30) ? w : 0);
    out.height = static_cast<int>(h < (1 << 30) ? h : 0);
    if (w <= 0 || h <= 0) {
        out.problem = "a width or height of 0 or less";
        return out;
    }
    if (w * h > tk::kMaxPicturePixels) {
        out.problem = std::to_string(w) + " x " + std::to_string(h) +
                      " pixels, more than the menu takes (16 million pixels)";
        return out;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        out.problem = std::to_string(bits) + " bits per pixel, which no BMP has";
        return out;
    }
    if (compression == 4 || compression == 5) {
        out.problem = std::string("a ") + (compression == 4 ? "JPEG" : "PNG") +
                      " picture inside a BMP, which the menu cannot show";
        return out;
    }
    const bool rle = compression == 1 || compression == 2;
    if (compression > 3 || (compression == 1 && bits != 8) || (compression == 2 && bits != 4) ||
        (compression == 3 && bits != 16 && bits != 32)) {
        out.problem = "an unknown kind of compression (" + std::to_string(compression) + ")";
        return out;
    }
    const std::uint32_t offset = U32(b, 10);
    if (offset >= b.size()) {
        out.problem = "its pixels are said to start at byte " + std::to_string(offset) +
                      ", past its end (" + std::to_string(b.size()) + " bytes)";
        return out;
    }
    if (!rle) {
        const unsigned long long row = ((static_cast<unsigned long long>(w) * bits + 31) / 32) * 4;
        const unsigned long long need = offset + row * static_cast<unsigned long long>(h);
        if (need > b.size()) {
            out.problem = "cut short: " + std::to_string(b.size()) + " bytes where its pixels need " +
                          std::to_string(need);
            return out;
        }
    }
    out.verdict = PictureFacts::kFine;
    return out;
}

SoundFacts InspectSound(const std::string& b) {
    SoundFacts out;
    out.fine = false;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        out.problem = b.empty() ? "not a WAV sound: it is empty" : "not a WAV sound";
        return out;
    }
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size()) {
                out.problem = "its sound format is cut short";
                return out;
            }
            unsigned tag = U16(b, body);
            if (tag == 0xFFFE && size >= 40 && body + 26 <= b.size()) tag = U16(b, body + 24);
            if (tag != 1) {
                out.problem = "not PCM: its sound is compressed (format " + std::to_string(tag) + ")";
                return out;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                out.problem = "its sound comes before its format";
                return out;
            }
            if (size == 0 || body >= b.size()) {
                out.problem = "it holds no sound";
                return out;
            }
            out.fine = true;
            return out;
        }
        at = body + size + (size & 1);
        if (at < body) break;  // a size that wraps around
    }
    out.problem = haveFormat ? "it holds no sound" : "not a WAV sound: no sound format in it";
    return out;
}

}  // namespace check
