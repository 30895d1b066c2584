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

// A colour as the file holds it. Each component is any 16-bit number: the
// file keeps what it was given, and whoever shows the colour brings each
// component into 0 to 255.
struct Rgb {
    std::int16_t red = 0, green = 0, blue = 0;

    // Component 0 is red, 1 green, 2 blue: the order of the file's lines.
    std::int16_t& operator[](int component);
    std::int16_t operator[](int component) const;
};
bool operator==(const Rgb& a, const Rgb& b);
inline bool operator!=(const Rgb& a, const Rgb& b) { return !(a == b); }

struct MenuConfig {
    std::array<std::string, kButtons> captions;
    std::array<std::string, kButtons> links;
    std::string browseFolder;
    bool flashIt = false;
    bool exitIt = false;
    Rgb text;        // the captions' colour
    Rgb background;  // the window's background
};

// The layout, the one description of the twenty lines: kLayout[i] tells
// what line i + 1 holds and what it is called in messages about it. The
// menu's reader, the writer, the editor's loader (which stops at its first
// failure) and the disc checker all walk this table.
enum class LineKind {
    Caption,       // index: the button, 0 to 4
    Link,          // index: the button
    BrowseFolder,
    Flash,         // a flag
    Exit,          // a flag
    Reserved,
    TextColour,    // a number; index: the component, 0 red, 1 green, 2 blue
    Background,    // a number; index: the component
};
struct LineSpec {
    LineKind kind;
    int index;
    const char* name;  // "the link of button 2", "background red"
};
extern const std::array<LineSpec, kLines> kLayout;

// Whether a line holds a flag, or a number: the lines whose text can fail
// to convert.
bool IsFlagLine(const LineSpec& line);
bool IsNumberLine(const LineSpec& line);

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
