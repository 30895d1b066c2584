#include "config/menu_config.h"

#include "config/lines.h"
#include "config/values.h"

namespace config {

const std::array<LineSpec, kLines> kLayout = {{
    {LineKind::Caption, 0, "the caption of button 1"},
    {LineKind::Link, 0, "the link of button 1"},
    {LineKind::Caption, 1, "the caption of button 2"},
    {LineKind::Link, 1, "the link of button 2"},
    {LineKind::Caption, 2, "the caption of button 3"},
    {LineKind::Link, 2, "the link of button 3"},
    {LineKind::Caption, 3, "the caption of button 4"},
    {LineKind::Link, 3, "the link of button 4"},
    {LineKind::Caption, 4, "the caption of button 5"},
    {LineKind::Link, 4, "the link of button 5"},
    {LineKind::BrowseFolder, 0, "the browse folder"},
    {LineKind::Flash, 0, "flash the pointed button"},
    {LineKind::Exit, 0, "end the menu after a click"},
    {LineKind::Reserved, 0, "reserved"},
    {LineKind::TextColour, 0, "button text red"},
    {LineKind::TextColour, 1, "button text green"},
    {LineKind::TextColour, 2, "button text blue"},
    {LineKind::Background, 0, "background red"},
    {LineKind::Background, 1, "background green"},
    {LineKind::Background, 2, "background blue"},
}};

namespace {

constexpr char kLineEnd[] = "\r\n";

}  // namespace

std::int16_t& Rgb::operator[](int component) {
    return component == 0 ? red : component == 1 ? green : blue;
}
std::int16_t Rgb::operator[](int component) const {
    return component == 0 ? red : component == 1 ? green : blue;
}
bool operator==(const Rgb& a, const Rgb& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

bool IsFlagLine(const LineSpec& line) {
    return line.kind == LineKind::Flash || line.kind == LineKind::Exit;
}
bool IsNumberLine(const LineSpec& line) {
    return line.kind == LineKind::TextColour || line.kind == LineKind::Background;
}

bool StoreLine(const LineSpec& line, const std::string& text, MenuConfig& config) {
    switch (line.kind) {
        case LineKind::Caption: config.captions[line.index] = text; return true;
        case LineKind::Link: config.links[line.index] = text; return true;
        case LineKind::BrowseFolder: config.browseFolder = text; return true;
        case LineKind::Flash: return ParseFlag(text, config.flashIt);
        case LineKind::Exit: return ParseFlag(text, config.exitIt);
        case LineKind::Reserved: return true;
        case LineKind::TextColour: return ParseNumber(text, config.text[line.index]);
        case LineKind::Background: return ParseNumber(text, config.background[line.index]);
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
        case LineKind::TextColour: return FormatNumber(config.text[line.index]);
        case LineKind::Background: return FormatNumber(config.background[line.index]);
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
