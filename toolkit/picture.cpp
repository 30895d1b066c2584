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

bool ReadBmpBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    std::unique_ptr<InputFile> in = OpenInput(path);
    if (!in) return false;
    // A file that tells its length is read in one piece, the read at its end
    // included.
    const long long length = in->Length();
    if (length > static_cast<long long>(kMaxBmpFileBytes)) return false;
    std::size_t chunk = length >= 0 ? static_cast<std::size_t>(length) + 1 : 64 * 1024;
    std::size_t have = 0;
    for (;;) {
        if (have > kMaxBmpFileBytes) {
            bytes.clear();
            return false;
        }
        if (have == bytes.size()) bytes.resize(have + chunk);
        chunk = 64 * 1024;
        const std::size_t got = in->Read(&bytes[have], bytes.size() - have);
        if (got == 0) break;
        have += got;
    }
    bytes.resize(have);
    return true;
}

bool ReadBmpFile(const std::string& path, Bitmap& out) {
    out = Bitmap();
    std::string bytes;
    return ReadBmpBytes(path, bytes) &&
           DecodeBmp(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out);
}

}  // namespace tk
