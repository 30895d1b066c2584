// What every back end's pictures share: the live count and reading files.
#include "toolkit/picture.h"

#include <atomic>

#include "toolkit/files.h"

namespace tk {

namespace {
std::atomic<long> livePictures{0};
}  // namespace

Picture::Counted::Counted() { ++livePictures; }
Picture::Counted::~Counted() { --livePictures; }

long LivePictures() { return livePictures; }

bool ReadBmpFile(const std::string& path, Bitmap& out) {
    out = Bitmap();
    std::unique_ptr<InputFile> in = OpenInput(path);
    if (!in) return false;
    constexpr std::size_t kChunk = 64 * 1024;
    std::string bytes;
    for (;;) {
        const std::size_t have = bytes.size();
        if (have > kMaxBmpFileBytes) return false;
        bytes.resize(have + kChunk);
        const std::size_t got = in->Read(&bytes[have], kChunk);
        bytes.resize(have + got);
        if (got == 0) break;
    }
    return DecodeBmp(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out);
}

}  // namespace tk
