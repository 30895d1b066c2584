// The text rules of links, apart from the menu window so that the disc
// checker shares them.
#include "menu/links.h"

namespace menu {

Launch ButtonLaunch(const std::string& link, const std::string& programFolder) {
    Launch out;
    out.target = link;
    if (!out.target.empty() && out.target[0] == '%') {
        const std::string rest = programFolder.size() > 2 ? programFolder.substr(2) : std::string();
        out.target = rest + "\\" + out.target.substr(1);
    }
    const std::size_t cut = out.target.find_last_of("\\/");
    if (cut != std::string::npos) out.workingFolder = out.target.substr(0, cut + 1);
    if (!out.target.empty() && out.target[0] == '\\') {
        const std::string drive = programFolder.substr(0, 2);
        out.target = drive + out.target;
        out.workingFolder = drive + out.workingFolder;
    }
    return out;
}

std::string BrowseTarget(const std::string& driveLoc, const std::string& browseFolder) {
    return driveLoc.substr(0, 2) + browseFolder;
}

}  // namespace menu
