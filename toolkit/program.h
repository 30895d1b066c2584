// Facts about the running program.
#pragma once

#include <string>

namespace tk {

// The folder of the running program: no trailing backslash but at a root.
std::string AppPath();
// True when another instance of this program is already running.
bool PrevInstance();
// True when the Windows routines are Wine's rather than Windows' own (Wine's
// ntdll exports wine_get_version).
bool RunsOnWine();

}  // namespace tk
