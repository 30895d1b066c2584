// Fuzz target for the configuration file layer: any bytes given to the line
// reader or the menu's reader must neither crash nor misread.
//
// Checked for every input:
//  - the chunked line reader gives the same lines as a plain byte-by-byte
//    split, whether the file hands out its bytes at once or a few at a time;
//  - the menu's reader runs to its end on the bytes;
//  - when no text field holds a CR or LF, writing the config read and reading
//    that back gives the same config.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/lines.h"
#include "config/menu_config.h"
#include "tests/fuzz/split_lines.h"

namespace {

// Hands out at most piece bytes per read.
class TrickleInput : public tk::InputFile {
public:
    TrickleInput(std::string data, std::size_t piece) : inner_(std::move(data)), piece_(piece) {}
    std::size_t Read(char* buffer, std::size_t n) override {
        return inner_.Read(buffer, n < piece_ ? n : piece_);
    }

private:
    config::StringInput inner_;
    std::size_t piece_;
};

std::vector<std::string> ReadAll(tk::InputFile* file) {
    config::LineReader reader(file);
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line)) lines.push_back(line);
    const std::string after = line;
    if (reader.ReadLine(line) || line != after) std::abort();  // exhausted stays exhausted
    return lines;
}

bool HasLineEnd(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

bool Same(const config::MenuConfig& a, const config::MenuConfig& b) {
    return a.captions == b.captions && a.links == b.links && a.browseFolder == b.browseFolder &&
           a.flashIt == b.flashIt && a.exitIt == b.exitIt && a.text == b.text &&
           a.background == b.background;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> expected = fuzzing::SplitLines(bytes);

    config::StringInput whole(bytes);
    if (ReadAll(&whole) != expected) std::abort();
    TrickleInput trickle(bytes, 1 + size % 7);
    if (ReadAll(&trickle) != expected) std::abort();

    config::StringInput input(bytes);
    config::MenuConfig parsed;
    config::ReadMenuConfig(&input, parsed);

    bool textHasLineEnd = HasLineEnd(parsed.browseFolder);
    for (int b = 0; b < config::kButtons; ++b)
        textHasLineEnd = textHasLineEnd || HasLineEnd(parsed.captions[b]) || HasLineEnd(parsed.links[b]);
    if (!textHasLineEnd) {
        config::StringInput written(config::FormatMenuConfig(parsed));
        config::MenuConfig reread;
        config::ReadMenuConfig(&written, reread);
        if (!Same(reread, parsed)) std::abort();
    }
    return 0;
}
