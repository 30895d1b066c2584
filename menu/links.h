// How a configured link becomes what the shell is asked to open.
//
// Pure text rules, defined for any text (the empty one included); nothing is
// checked, completed or resolved beyond them.
#pragma once

#include <string>

namespace menu {

struct Launch {
    std::string target;         // what the shell opens
    std::string workingFolder;  // where it starts
};

// A button's link, with the program folder as the toolkit reports it (no
// trailing backslash, e.g. "D:\MENU"):
// - a leading "%" stands for the program folder without its drive: the rest
//   of the link follows it after a "\";
// - the working folder is the target up to and including its last "\" or
//   "/", or empty when it has neither;
// - a target that then begins with "\" gets the program folder's first two
//   characters (its drive) in front, and so does the working folder.
Launch ButtonLaunch(const std::string& link, const std::string& programFolder);

// The browse tab's target: the first two characters of DriveLoc (the
// program's drive) followed directly by the configured folder.
std::string BrowseTarget(const std::string& driveLoc, const std::string& browseFolder);

}  // namespace menu
