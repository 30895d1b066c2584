#include "tools/check/check.h"

#include <cstdint>
#include <cstdio>

#include "config/lines.h"
#include "config/menu_config.h"
#include "config/values.h"
#include "menu/links.h"
#include "tools/check/host_files.h"
#include "tools/check/media.h"
#include "tools/check/start_page.h"
#include "tools/check/text.h"
#include "tools/check/trust.h"

namespace check {

namespace {

constexpr const char* kMenuProgram = "brisola.exe";
// The drive the checker takes the disc to be in; any letter gives the same
// findings.
constexpr const char* kDrive = "D:";
constexpr int kDeepest = 32;  // folders below this are not looked into
constexpr std::uint64_t kLargestIni = 16u << 20;
constexpr std::uint64_t kLargestMedia = 256u << 20;
constexpr std::size_t kLongestJolietPath = 240;

const char* const kLineNames[config::kLines] = {
    "the caption of button 1", "the link of button 1", "the caption of button 2",
    "the link of button 2",    "the caption of button 3", "the link of button 3",
    "the caption of button 4", "the link of button 4", "the caption of button 5",
    "the link of button 5",    "the browse folder",     "flash the pointed button",
    "end the menu after a click", "reserved",           "button text red",
    "button text green",       "button text blue",      "background red",
    "background green",        "background blue",
};

struct Node {
    std::string name;  // UTF-8
    bool folder = false;
    std::uint64_t size = 0;
    std::string host;  // where it is on this machine; empty for the disc's made-up root
    std::vector<Node> children;
};

void Fill(Node& folder, int depth) {
    std::vector<HostEntry> entries;
    if (depth > kDeepest || !ListFolder(folder.host, entries)) return;
    for (const HostEntry& e : entries) {
        Node child;
        child.name = e.name;
        child.folder = e.folder;
        child.size = e.size;
        child.host = Join(folder.host, e.name);
        if (child.folder) Fill(child, depth + 1);
        folder.children.push_back(std::move(child));
    }
}

// The entry of that name: the one written exactly so, else one that differs
// only by letter case (exact tells which).
const Node* Find(const Node& folder, const std::string& name, bool& exact) {
    for (const Node& c : folder.children) {
        if (c.name == name) {
            exact = true;
            return &c;
        }
    }
    exact = false;
    for (const Node& c : folder.children) {
        if (SameNameIgnoringCase(c.name, name)) return &c;
    }
    return nullptr;
}

// Every file and folder of the disc, with its path from the disc's top.
void ListDisc(const Node& folder, const std::string& path, std::vector<DiscFile>& out) {
    for (const Node& c : folder.children) {
        out.push_back(DiscFile{path + c.name, c.host, c.folder});
        if (c.folder) ListDisc(c, path + c.name + "/", out);
    }
}

bool HoldsFile(const Node& folder, const char* name) {
    bool exact;
    const Node* n = Find(folder, name, exact);
    return n && !n->folder;
}

std::string Quoted(const std::string& ansi) {
    std::string text = AnsiToUtf8(ansi);
    if (text.size() > 100) text = text.substr(0, 97) + "...";
    return "\"" + text + "\"";
}

std::string Megabytes(std::uint64_t bytes) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f MB", bytes / 1e6);
    return buffer;
}

class Checker {
public:
    explicit Checker(const std::string& folder) : folder_(FullPath(folder)) {}
    Report Run();

private:
    void Add(Severity s, const std::string& where, const std::string& text) {
        report_.findings.push_back(Finding{s, where, text});
    }
    bool FindMenu();
    void CheckConfig();
    void CheckLink(int line, const std::string& link);
    void CheckBrowse(const std::string& folder);
    void CheckMedia();
    void CheckNames(const Node& folder, const std::string& path, std::size_t jolietBytes);
    void CheckSize();

    // Where a text the menu hands to the shell lands on the disc. Returns
    // false (with a finding) when it lands nowhere.
    const Node* Resolve(const std::string& target, const std::string& where, const std::string& said,
                        bool mustBeFolder);

    std::string folder_;
    Node root_;                // the disc's top folder as the menu sees it
    const Node* menu_ = nullptr;
    std::string menuPath_;     // the menu's folder as the menu sees it: "D:\demo"
    std::string shownPrefix_;  // how findings name files of the menu's folder
    Report report_;
};

bool Checker::FindMenu() {
    Node top;
    top.name = LastName(folder_);
    top.folder = true;
    top.host = folder_;
    if (!IsFolder(folder_)) {
        Add(Severity::kError, folder_, "there is no such folder");
        return false;
    }
    Fill(top, 0);
    // The settings file marks the menu's folder best; the program does when
    // no folder holds settings.
    const Node* inside = nullptr;
    std::string names;
    int found = 0;
    for (const char* marker : {config::kFileName, kMenuProgram}) {
        if (HoldsFile(top, marker)) break;
        for (const Node& c : top.children) {
            if (!c.folder || !HoldsFile(c, marker)) continue;
            inside = &c;
            names += (found++ ? ", " : "") + c.name;
        }
        if (found) break;
    }
    if (found > 1) {
        Add(Severity::kError, folder_,
            "more than one folder holds a menu (" + names +
                "); a disc starts one menu. Keep one of them, or check each on its own");
        return false;
    }
    if (inside) {
        root_ = std::move(top);
        for (const Node& c : root_.children) {
            if (c.name == inside->name) menu_ = &c;
        }
    } else if (HoldsFile(top, config::kFileName) || HoldsFile(top, kMenuProgram)) {
        // The menu's own folder: on the disc it is the one folder at the top.
        root_.folder = true;
        root_.children.push_back(std::move(top));
        menu_ = &root_.children.front();
        if (IsDriveRoot(folder_)) {
            Add(Severity::kWarning, folder_,
                "this folder is the top of a drive (a mounted stick or disc): used as it is, the menu "
                "would stand in the drive's root, where it refuses to start. Move the menu and its "
                "files into a subfolder (a disc made with make-disc puts them in one)");
        }
    } else {
        Add(Severity::kError, folder_,
            "no menu here: neither this folder nor any folder in it holds brisola.exe or "
            "brisola.ini. Name the menu's own folder, or the disc's top folder");
        return false;
    }
    bool exact = true;
    const std::string ansiName = Utf8ToAnsi(menu_->name, exact);
    menuPath_ = std::string(kDrive) + "\\" + ansiName;
    shownPrefix_ = root_.host.empty() ? "" : menu_->name + "/";
    if (!exact) {
        Add(Severity::kError, menu_->name,
            "the folder's name has letters the menu cannot use in its paths (they are outside the "
            "ANSI code page); rename the folder with plain letters");
    }
    Add(Severity::kNote, folder_, "the menu's folder is seen on the disc as " + AnsiToUtf8(menuPath_));
    report_.layout.menuFolder = menu_->host;
    report_.layout.discTop = root_.host;
    return true;
}

Report Checker::Run() {
    if (!FindMenu()) return std::move(report_);
    if (!HoldsFile(*menu_, kMenuProgram)) {
        Add(Severity::kError, shownPrefix_ + kMenuProgram,
            "missing: the disc has no menu to start. Copy brisola.exe into the menu's folder");
    }
    CheckConfig();
    // A start page of the author's own at the disc's top.
    if (!root_.host.empty()) CheckStartPage(root_.host, report_.findings);
    CheckMedia();
    CheckNames(root_, "", 1);
    CheckSize();
    std::vector<DiscFile> disc;
    ListDisc(root_, "", disc);
    CheckTrust(disc, report_.findings);
    return std::move(report_);
}

void Checker::CheckConfig() {
    const std::string where = shownPrefix_ + config::kFileName;
    bool exact;
    const Node* ini = Find(*menu_, config::kFileName, exact);
    std::string bytes;
    const ReadResult read = ini ? ReadWhole(ini->host, kLargestIni, bytes) : ReadResult::kMissing;
    switch (read) {
        case ReadResult::kOk:
            break;
        case ReadResult::kMissing:
            Add(Severity::kError, where,
                "missing: the menu would show five empty buttons on black. Write it with the editor, "
                "corvanta.exe, in the menu's folder");
            return;
        case ReadResult::kFolder:
            Add(Severity::kError, where, "is a folder, not the menu's settings file; rename the folder");
            return;
        case ReadResult::kUnreadable:
            Add(Severity::kError, where, "cannot be read; check that you may read the file");
            return;
        case ReadResult::kTooLarge:
            Add(Severity::kError, where, "is over 16 MB, far more than twenty lines; write it again with the editor");
            return;
    }

    config::StringInput input(bytes);
    config::LineReader reader(&input);
    std::vector<std::string> lines;
    std::string line;
    while (static_cast<int>(lines.size()) < config::kLines && reader.ReadLine(line)) lines.push_back(line);
    const int count = static_cast<int>(lines.size());
    if (count == 0) {
        Add(Severity::kError, where,
            "is empty, so every button, option and colour is empty or black. Write it with the editor");
    } else if (count < config::kLines) {
        const std::string n = std::to_string(count);
        Add(Severity::kError, where,
            "has " + n + (count == 1 ? " line" : " lines") + " where the menu reads 20; lines " +
                std::to_string(count + 1) + " to 20 all take the text of line " + n +
                ". Save it again with the editor, or add the missing lines");
    }
    for (int n = 12; n <= count; ++n) {
        const std::string& text = lines[n - 1];
        const std::string at = where + " line " + std::to_string(n) + " (" + kLineNames[n - 1] + ")";
        if (n == 12 || n == 13) {
            bool flag;
            if (!config::ParseFlag(text, flag))
                Add(Severity::kError, at,
                    Quoted(text) + " is neither True nor False, so the menu leaves this option off. "
                                   "Write True or False");
        } else if (n >= 15) {
            std::int16_t value;
            if (!config::ParseNumber(text, value)) {
                Add(Severity::kError, at,
                    Quoted(text) + " is not a whole number, so the menu keeps 0 for it. Write a "
                                   "number from 0 to 255");
            } else if (value < 0 || value > 255) {
                Add(Severity::kError, at,
                    Quoted(text) + " is outside 0 to 255; the menu takes " + (value < 0 ? "0" : "255") +
                        ". Write a number from 0 to 255");
            }
        }
    }

    config::StringInput again(bytes);
    config::MenuConfig cfg;
    config::ReadMenuConfig(&again, cfg);
    for (int b = 0; b < config::kButtons; ++b) {
        if (2 * b + 2 <= count) CheckLink(2 * b + 2, cfg.links[b]);
    }
    if (count >= 11) CheckBrowse(cfg.browseFolder);
}

const Node* Checker::Resolve(const std::string& target, const std::string& where, const std::string& said,
                             bool mustBeFolder) {
    // target begins with the drive; the rest is a path from the disc's top.
    const std::string path = AnsiToUtf8(target.substr(2));
    std::vector<const Node*> trail = {&root_};
    std::string written, onDisc = kDrive;
    bool caseDiffers = false;
    std::size_t i = 0;
    while (i <= path.size()) {
        const std::size_t end = path.find_first_of("\\/", i);
        const std::string part = path.substr(i, end == std::string::npos ? std::string::npos : end - i);
        i = end == std::string::npos ? path.size() + 1 : end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (trail.size() > 1) trail.pop_back();
            continue;
        }
        const Node* here = trail.back();
        bool exact = true;
        const Node* next = here->folder ? Find(*here, part, exact) : nullptr;
        if (!next) {
            Add(Severity::kError, where,
                said + " opens " + AnsiToUtf8(target) + ", which is not on the disc (no " + part + " in " +
                    (trail.size() == 1 ? std::string("the disc's top folder") : onDisc) +
                    "). Put it on the disc, or mend the link");
            return nullptr;
        }
        caseDiffers = caseDiffers || !exact;
        onDisc += "\\" + next->name;
        trail.push_back(next);
    }
    const Node* found = trail.back();
    if (mustBeFolder && !found->folder) {
        Add(Severity::kError, where,
            said + " opens " + AnsiToUtf8(target) + " as a folder, but on the disc it is a file. Mend the link");
        return nullptr;
    }
    if (caseDiffers) {
        Add(Severity::kWarning, where,
            said + " differs from the disc's " + onDisc +
                " only by letter case. Windows does not mind; systems that tell cases apart do. "
                "Write it as the disc does");
    }
    return found;
}

void Checker::CheckLink(int line, const std::string& link) {
    if (link.empty() || (link[0] != '%' && link[0] != '\\')) return;  // the shell's business
    const menu::Launch launch = menu::ButtonLaunch(link, menuPath_, AnsiLeadByte);
    const std::string where =
        shownPrefix_ + config::kFileName + " line " + std::to_string(line) + " (" + kLineNames[line - 1] + ")";
    if (launch.target.compare(0, 2, kDrive) != 0) return;
    const char last = launch.target.back();
    Resolve(launch.target, where, "the link " + Quoted(link), last == '\\' || last == '/');
}

void Checker::CheckBrowse(const std::string& folder) {
    const std::string where = shownPrefix_ + config::kFileName + " line 11 (the browse folder)";
    if (folder.empty()) return;  // the drive's root
    if (folder[0] != '\\') {
        Add(Severity::kWarning, where,
            Quoted(folder) + " does not begin with \\, so the browse tab opens " +
                AnsiToUtf8(menu::BrowseTarget(menuPath_ + "\\", folder)) +
                ", which Windows takes from the drive's current folder. Write the folder from the disc's "
                "top, such as \\" + menu_->name + "\\");
        return;
    }
    Resolve(menu::BrowseTarget(menuPath_ + "\\", folder), where, "the folder " + Quoted(folder), true);
}

void Checker::CheckMedia() {
    struct Medium {
        const char* name;
        bool picture;
        bool title;
        bool optional;
        const char* use;
    };
    static const Medium kMedia[] = {
        {"titlem.bmp", true, true, false, "the main title"},
        {"title0.bmp", true, true, false, "the title of button 1"},
        {"title1.bmp", true, true, false, "the title of button 2"},
        {"title2.bmp", true, true, false, "the title of button 3"},
        {"title3.bmp", true, true, false, "the title of button 4"},
        {"title4.bmp", true, true, false, "the title of button 5"},
        {"titlel.bmp", true, true, false, "the title of the browse tab"},
        {"titlex.bmp", true, true, false, "the title of the exit bar"},
        {"back.bmp", true, false, true, "the window's background"},
        {"enter.wav", false, false, false, "the sound at start"},
        {"option.wav", false, false, false, "the sound when pointing at a button"},
        {"button.wav", false, false, false, "the sound of a click"},
        {"exit.wav", false, false, false, "the sound at the end"},
    };
    for (const Medium& m : kMedia) {
        const std::string where = shownPrefix_ + m.name;
        bool exact;
        const Node* node = Find(*menu_, m.name, exact);
        std::string bytes;
        const ReadResult read = node ? ReadWhole(node->host, kLargestMedia, bytes) : ReadResult::kMissing;
        const std::string kind = m.picture ? "BMP picture" : "PCM WAV sound";
        if (read == ReadResult::kMissing) {
            if (!m.optional)
                Add(Severity::kError, where,
                    std::string("missing (") + m.use + "). Add a " + kind +
                        (m.title ? " of 176 x 73 pixels" : "") + " named " + m.name);
            continue;
        }
        if (read == ReadResult::kFolder) {
            Add(Severity::kError, where, std::string("is a folder, not a ") + kind + "; rename or remove the folder");
            continue;
        }
        if (read == ReadResult::kUnreadable) {
            Add(Severity::kError, where, "cannot be read; check that you may read the file");
            continue;
        }
        if (read == ReadResult::kTooLarge) {
            Add(Severity::kError, where, "is over 256 MB; no " + kind + " of the menu needs that much");
            continue;
        }
        if (!m.picture) {
            const SoundFacts sound = InspectSound(bytes);
            if (!sound.fine) Add(Severity::kError, where, sound.problem + ". Save it as an uncompressed (PCM) WAV sound");
            continue;
        }
        const PictureFacts picture = InspectPicture(bytes);
        if (picture.verdict == PictureFacts::kNotBmp) {
            Add(Severity::kError, where, picture.problem + ". Save it as a BMP (Windows bitmap) picture");
        } else if (picture.verdict == PictureFacts::kRefused) {
            Add(Severity::kError, where,
                "the menu cannot show this picture: " + picture.problem + ". Save it again as a BMP picture");
        } else if (m.title && (picture.width != kTitleWidth || picture.height != kTitleHeight)) {
            Add(Severity::kWarning, where,
                std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                    " pixels; the title area is 176 x 73 pixels, so the menu stretches it to fit. "
                    "Make it 176 x 73 pixels to show it as drawn");
        }
    }
}

void Checker::CheckNames(const Node& folder, const std::string& path, std::size_t jolietBytes) {
    for (const Node& c : folder.children) {
        const std::string shown = path + c.name + (c.folder ? "/" : "");
        // A Joliet path is counted as one byte for the top, then a separator
        // byte and two bytes a character for each name on the way; the image
        // maker leaves out of the Joliet names, which Windows reads, every
        // file or folder whose path comes to more than 240.
        const std::size_t bytes = jolietBytes + 1 + 2 * Utf16Length(c.name);
        if (bytes > kLongestJolietPath) {
            Add(Severity::kError, shown,
                "the path from the disc's top is too long for a CD's long (Joliet) names, so Windows "
                "would not see it: shorten the names of its folders or its own (paths of up to about "
                "120 characters fit)");
            continue;  // everything inside is left out with it
        }
        std::vector<char32_t> code;
        if (!DecodeUtf8(c.name, code)) {
            Add(Severity::kError, shown, "the name is not UTF-8 text, so a CD cannot hold it; rename it");
        } else {
            bool bad = false;
            for (char32_t ch : code) bad = bad || ch < 0x20 || ch == '*' || ch == ':' || ch == ';' || ch == '?' || ch == '\\';
            if (bad)
                Add(Severity::kError, shown,
                    "a CD's long (Joliet) names cannot hold * : ; ? \\ or control characters; rename it");
            const std::size_t length = Utf16Length(c.name);
            if (length > 64)
                Add(Severity::kError, shown,
                    "the name is " + std::to_string(length) +
                        " characters long; a CD's long (Joliet) names hold at most 64. Shorten it");
        }
        if (c.folder) CheckNames(c, shown, bytes);
    }
}

void Checker::CheckSize() {
    // Each file takes whole sectors, each folder at least one.
    std::uint64_t bytes = 0, sectors = 0, files = 0;
    std::vector<const Node*> todo = {&root_};
    while (!todo.empty()) {
        const Node* n = todo.back();
        todo.pop_back();
        for (const Node& c : n->children) {
            if (c.folder) {
                ++sectors;
                todo.push_back(&c);
            } else {
                ++files;
                bytes += c.size;
                sectors += (c.size + 2047) / 2048;
            }
        }
    }
    const std::uint64_t used = sectors * 2048;
    const std::string summary = std::to_string(files) + " files, " + Megabytes(bytes);
    if (used > kCdBytes) {
        Add(Severity::kError, folder_,
            summary + ": more than a 700 MB CD holds (" + Megabytes(kCdBytes) +
                "). Leave files out, or use a DVD or a USB stick");
    } else {
        char share[16];
        std::snprintf(share, sizeof share, "%.1f%%", 100.0 * used / kCdBytes);
        Add(Severity::kNote, folder_, summary + ", " + share + " of a 700 MB CD");
    }
}

}  // namespace

bool Report::HasErrors() const {
    for (const Finding& f : findings) {
        if (f.severity == Severity::kError) return true;
    }
    return false;
}

Report CheckDisc(const std::string& folder) { return Checker(folder).Run(); }

std::string FormatFinding(const Finding& finding) {
    const char* kind = finding.severity == Severity::kError     ? "error"
                       : finding.severity == Severity::kWarning ? "warning"
                                                                : "note";
    return std::string(kind) + ": " + finding.where + ": " + finding.text;
}

}  // namespace check
