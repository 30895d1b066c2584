// Fuzz target for the link rules: any link, program folder and code page.
//
// The input is split at its first two NUL bytes into a link, a program
// folder and a browse folder; its last byte picks the code page (western,
// Japanese, Chinese, Korean or Taiwanese). Checked for every input:
//  - the working folder is the start of the target, and ends with a
//    separator that is a whole character, and no later whole character of
//    the target is a separator;
//  - the program-folder and drive rules put exactly their texts in front;
//  - with a western code page the scan finds what a byte search finds;
//  - the program folder and file name of a path join back to that path;
//  - the shell request limits hold at their edges.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "disc/links.h"
#include "toolkit/codepage.h"

namespace {

int codePage = 1252;
bool Lead(unsigned char b) { return tk::IsLeadByteIn(codePage, b); }

// Where each character of text starts, in the current code page.
std::vector<bool> Starts(const std::string& text) {
    std::vector<bool> starts(text.size(), false);
    for (std::size_t i = 0; i < text.size(); ++i) {
        starts[i] = true;
        if (Lead(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ++i;
    }
    return starts;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int kPages[] = {1252, 932, 936, 949, 950};
    codePage = size ? kPages[data[size - 1] % 5] : 1252;
    const std::string bytes(reinterpret_cast<const char*>(data), size ? size - 1 : 0);
    const std::size_t a = bytes.find('\0');
    const std::size_t b = a == std::string::npos ? a : bytes.find('\0', a + 1);
    const std::string link = bytes.substr(0, a);
    const std::string folder = a == std::string::npos ? "D:\\MENU" : bytes.substr(a + 1, b == std::string::npos ? b : b - a - 1);
    const std::string browse = b == std::string::npos ? "" : bytes.substr(b + 1);

    const disc::Launch got = disc::ButtonLaunch(link, folder, Lead);

    // The text the working-folder scan ran over, and what went in front.
    std::string scanned = link;
    if (!link.empty() && link[0] == '%') scanned = (folder.size() > 2 ? folder.substr(2) : "") + "\\" + link.substr(1);
    const bool drive = !scanned.empty() && scanned[0] == '\\';
    const std::string prefix = drive ? folder.substr(0, 2) : "";
    Check(got.target == prefix + scanned);
    Check(got.workingFolder.compare(0, prefix.size(), prefix) == 0);
    const std::string cut = got.workingFolder.substr(prefix.size());
    Check(scanned.compare(0, cut.size(), cut) == 0);
    const std::vector<bool> starts = Starts(scanned);
    if (!cut.empty()) {
        Check(IsSeparator(cut.back()) && starts[cut.size() - 1]);
    }
    for (std::size_t i = cut.size(); i < scanned.size(); ++i) Check(!(starts[i] && IsSeparator(scanned[i])));

    if (codePage == 1252) {
        const std::size_t byByte = scanned.find_last_of("\\/");
        Check(cut.size() == (byByte == std::string::npos ? 0 : byByte + 1));
    }

    const std::string name = tk::FileNameOf(link, Lead);
    const std::string parent = tk::FolderOf(link, Lead);
    if (name.size() != link.size()) {
        const std::size_t at = link.size() - name.size() - 1;  // the last "\"
        Check(link[at] == '\\' && Starts(link)[at]);
        const std::string head = link.substr(0, at);
        Check(parent == (head.size() == 2 && head[1] == ':' ? head + "\\" : head));
    } else {
        Check(parent == link);
    }

    Check(disc::BrowseTarget(folder, browse) == folder.substr(0, 2) + browse);

    const bool wineTakes = disc::ShellTakes(got.target, got.workingFolder, true);
    Check(wineTakes == (got.target.size() <= disc::kLongestForWine &&
                        got.workingFolder.size() <= disc::kLongestForWine));
    if (disc::ShellTakes(got.target, got.workingFolder, false)) {
        Check(got.target.size() <= disc::kLongestLongPath);
    } else {
        Check(got.target.size() > disc::kLongestPath || got.workingFolder.size() > disc::kLongestPath);
    }
    return 0;
}
