// A colour component as the programs show it. The settings file may hold
// any 16-bit number for a component, and keeps it; what is shown is the
// nearer end of 0 to 255 for a number outside it.
#pragma once

namespace disc {

constexpr int ShownComponent(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

}  // namespace disc
