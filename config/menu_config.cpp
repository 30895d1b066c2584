#include "config/menu_config.h"

#include "config/lines.h"
#include "config/values.h"

namespace config {

const std::array<LineSpec, kLines> kLayout = {{
    {LineKind::Caption, 0}, {LineKind::Link, 0},
    {LineKind::Caption, 1}, {LineKind::Link, 1},
    {LineKind::Caption, 2}, {LineKind::Link, 2},
    {LineKind::Caption, 3}, {LineKind::Link, 3},
    {LineKind::Caption, 4}, {LineKind::Link, 4},
    {LineKind::BrowseFolder, 0},
    {LineKind::Flash, 0},
    {LineKind::Exit, 0},
    {LineKind::Reserved, 0},
    {LineKind::Colour, 0}, {LineKind::Colour, 1}, {LineKind::Colour, 2},
    {LineKind::Colour, 3}, {LineKind::Colour, 4}, {LineKind::Colour, 5},
}};

namespace {

constexpr std::int16_t MenuConfig::*kColours[] = {
    &MenuConfig::redIn,   &MenuConfig::greenIn,   &MenuConfig::blueIn,
    &MenuConfig::backRed, &MenuConfig::backGreen, &MenuConfig::backBlue,
};

constexpr char kLineEnd[] = "\r\n";

}  // namespace

std::int16_t& Colour(MenuConfig& config, int component) { return config.*kColours[component]; }
std::int16_t Colour(const MenuConfig& config, int component) {
    return config.*kColours[component];
}

bool StoreLine(const LineSpec& line, const std::string& text, MenuConfig& config) {
    switch (line.kind) {
        case LineKind::Caption: config.captions[line.index] = text; return true;
        case LineKind::Link: config.links[line.index] = text; return true;
        case LineKind::BrowseFolder: config.browseFolder = text; return true;
        case LineKind::Flash: return ParseFlag(text, config.flashIt);
        case LineKind::Exit: return ParseFlag(text, config.exitIt);
        case LineKind::Reserved: return true;
        case LineKind::Colour: return ParseNumber(text, Colour(config, line.index));
    }
    return false;
}

std::string FormatLine(const LineSpec& line, const MenuConfig& config) {
    switch (line.kind) {
        case LineKind::Caption: return config.captions[line.index];
        case LineKind::Link: return config.links[line.index];
        case LineKind::BrowseFolder: return config.browseFolder;
        case LineKind::Flash: return FormatFlag(config.flashIt);
        case LineKind::Exit: return FormatFlag(config.exitIt);
        case LineKind::Reserved: return std::string();
        case LineKind::Colour: return FormatNumber(Colour(config, line.index));
    }
    return std::string();
}

void ReadMenuConfig(tk::InputFile* file, MenuConfig& config) {
    LineReader reader(file);
    std::string buffer;
    for (const LineSpec& line : kLayout) {
        // Neither a failed read nor a value that does not convert is an
        // error here: the buffer keeps the previous line's text, which is
        // what a short or missing file must give, and the field keeps its
        // value.
        reader.ReadLine(buffer);
        StoreLine(line, buffer, config);
    }
    // The file is closed by whoever opened it; nothing here holds it.
}

std::string FormatMenuConfig(const MenuConfig& config) {
    std::string out;
    for (const LineSpec& line : kLayout) {
        out += FormatLine(line, config);
        out += kLineEnd;
    }
    out += kLineEnd;  // the empty line 21 that ends every file the editor writes
    return out;
}

}  // namespace config
