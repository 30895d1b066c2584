// The start page's file writing and code pages on Linux and other POSIX
// systems: paths are bytes taken as UTF-8, code pages come from iconv.
#include <iconv.h>

#include <cerrno>
#include <cstdio>

#include "tools/check/start_page.h"
#include "tools/check/text.h"

namespace check {

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

bool HostTextToUtf8(const std::string& text, int codePage, std::string& utf8) {
    const std::string name = "CP" + std::to_string(codePage);
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string in = text;
    char* from = in.empty() ? nullptr : &in[0];
    std::size_t left = in.size();
    char buffer[256];
    while (left > 0) {
        char* to = buffer;
        std::size_t room = sizeof buffer;
        const std::size_t done = iconv(cd, &from, &left, &to, &room);
        utf8.append(buffer, to - buffer);
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // A byte the code page has no character for, or a character cut
            // off at the end: shown as the replacement character.
            AppendUtf8(utf8, 0xFFFD);
            ++from;
            --left;
        }
    }
    iconv_close(cd);
    return true;
}

}  // namespace check
