#include "tools/check/media.h"

#include <cstdint>

#include "toolkit/bmp.h"
#include "toolkit/types.h"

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

// The menu's own picture reader decides: what it refuses, the menu cannot
// show.
PictureFacts InspectPicture(const std::string& b) {
    PictureFacts out;
    if (b.size() < 2 || b[0] != 'B' || b[1] != 'M') {
        out.verdict = PictureFacts::kNotBmp;
        out.problem = "not a BMP picture: " + Opening(b);
        return out;
    }
    tk::Bitmap bitmap;
    if (b.size() > tk::kMaxBmpFileBytes) {
        out.verdict = PictureFacts::kRefused;
        out.problem = "the file is larger than any picture the menu reads";
        return out;
    }
    if (!tk::DecodeBmp(reinterpret_cast<const unsigned char*>(b.data()), b.size(), bitmap)) {
        out.verdict = PictureFacts::kRefused;
        out.problem = "it is cut short, larger than 16 million pixels, or its header, colours or "
                      "pixels do not make sense";
        return out;
    }
    out.width = bitmap.width;
    out.height = bitmap.height;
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
