// The menu configuration file brisola.ini: twenty lines whose meaning is
// given by their position alone.
//
//   1..10  caption and link of buttons 1 to 5, in turn (text)
//   11     folder the browse tab opens, from the drive's root (text)
//   12     flash the pointed button (flag)
//   13     end the menu after any button click (flag)
//   14     reserved, written empty, ignored when read
//   15..17 button text colour red, green, blue (number)
//   18..20 window background colour red, green, blue (number)
//
// The editor writes the twenty lines, each with CR LF, and one more CR LF.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "toolkit/files.h"

namespace config {

constexpr const char* kFileName = "brisola.ini";
constexpr int kButtons = 5;
constexpr int kLines = 20;

struct MenuConfig {
    std::array<std::string, kButtons> captions;
    std::array<std::string, kButtons> links;
    std::string browseFolder;
    bool flashIt = false;
    bool exitIt = false;
    std::int16_t redIn = 0, greenIn = 0, blueIn = 0;        // caption text colour
    std::int16_t backRed = 0, backGreen = 0, backBlue = 0;  // window background
};

// The layout, the one description of the twenty lines: kLayout[i] tells
// what line i + 1 holds. The menu's reader and the writer walk this table;
// the editor's loader, which stops at its first failure and moves a colour
// bar after each text colour line, takes the same lines in the same order.
enum class LineKind {
    Caption,       // index: the button, 0 to 4
    Link,          // index: the button
    BrowseFolder,
    Flash,
    Exit,
    Reserved,
    Colour,        // index: 0..2 text red, green, blue; 3..5 background
};
struct LineSpec {
    LineKind kind;
    int index;
};
extern const std::array<LineSpec, kLines> kLayout;

// Colour component i (0..5, in file order) of config.
std::int16_t& Colour(MenuConfig& config, int component);
std::int16_t Colour(const MenuConfig& config, int component);

// Stores one line's text into its field of config. Text lines always take
// it; the reserved line takes nothing. A flag or number line that does not
// convert leaves its field as it was and returns false.
bool StoreLine(const LineSpec& line, const std::string& text, MenuConfig& config);

// One line as the editor writes it, without its line end: texts as they
// stand, "True"/"False", the reserved line empty, numbers in plain decimal.
std::string FormatLine(const LineSpec& line, const MenuConfig& config);

// The menu's reader. Reads lines 1 to 20 from file (nullptr when it could
// not be opened) into config, one line after another into one buffer: a read
// that fails (no file, or no lines left) leaves the buffer as it was, so every
// line after the end of a short file sees its last line, and a missing file
// gives every line the empty text. Text targets always take the buffer; a
// flag or number target keeps its value when the buffer does not convert.
// Lines after line 20 are never read.
void ReadMenuConfig(tk::InputFile* file, MenuConfig& config);

// The file's bytes as the editor writes them: twenty lines with CR LF each,
// then one further CR LF.
std::string FormatMenuConfig(const MenuConfig& config);

}  // namespace config
