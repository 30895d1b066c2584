// Facts about the running program.
#pragma once

#include <string>

namespace tk {

// The folder of the running program: no trailing backslash but at a root.
std::string AppPath();
// True when another instance of this program is already running.
bool PrevInstance();

}  // namespace tk
