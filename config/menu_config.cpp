#include "config/menu_config.h"

#include "config/lines.h"
#include "config/values.h"

namespace config {

namespace {

// Line numbers of the layout (1-based, as authors count them).
constexpr int kBrowseLine = 11;
constexpr int kFlashLine = 12;
constexpr int kExitLine = 13;
constexpr int kReservedLine = 14;
constexpr int kFirstColourLine = 15;

// The colour components filled by lines 15 to 20, in line order.
constexpr std::int16_t MenuConfig::*kColours[kLines - kFirstColourLine + 1] = {
    &MenuConfig::redIn,   &MenuConfig::greenIn,   &MenuConfig::blueIn,
    &MenuConfig::backRed, &MenuConfig::backGreen, &MenuConfig::backBlue,
};

}  // namespace

void ReadMenuConfig(tk::InputFile* file, MenuConfig& config) {
    LineReader reader(file);
    std::string buffer;
    for (int lineNumber = 1; lineNumber <= kLines; ++lineNumber) {
        // A failed read is not an error here: the buffer keeps the previous
        // line's text, which is what a short or missing file must give.
        reader.ReadLine(buffer);

        if (lineNumber < kBrowseLine) {
            const int button = (lineNumber - 1) / 2;
            if (lineNumber % 2 == 1)
                config.captions[button] = buffer;
            else
                config.links[button] = buffer;
        } else if (lineNumber == kBrowseLine) {
            config.browseFolder = buffer;
        } else if (lineNumber == kFlashLine) {
            ParseFlag(buffer, config.flashIt);
        } else if (lineNumber == kExitLine) {
            ParseFlag(buffer, config.exitIt);
        } else if (lineNumber == kReservedLine) {
            // Read so that the lines after it keep their places; not stored.
        } else if (lineNumber >= kFirstColourLine) {
            ParseNumber(buffer, config.*kColours[lineNumber - kFirstColourLine]);
        }
    }
    // The file is closed by whoever opened it; nothing here holds it.
}

std::string FormatMenuConfig(const MenuConfig& config) {
    static const char kEnd[] = "\r\n";
    std::string out;
    for (int b = 0; b < kButtons; ++b) {
        out += config.captions[b];
        out += kEnd;
        out += config.links[b];
        out += kEnd;
    }
    out += config.browseFolder;
    out += kEnd;
    out += FormatFlag(config.flashIt);
    out += kEnd;
    out += FormatFlag(config.exitIt);
    out += kEnd;
    out += kEnd;  // line 14, reserved
    for (auto colour : kColours) {
        out += FormatNumber(config.*colour);
        out += kEnd;
    }
    out += kEnd;  // the empty line 21 that ends every file the editor writes
    return out;
}

}  // namespace config
