// Conversions of the configuration file's flag and number lines.
#pragma once

#include <cstdint>
#include <string>

namespace config {

// "True" and "False" in any letter case, with blanks (spaces, tabs) around
// them; or a whole number as ParseNumber takes it, 0 giving false and any
// other value true. Returns false, leaving value untouched, for anything else.
bool ParseFlag(const std::string& text, bool& value);

// A decimal whole number with an optional sign and blanks around it, from
// -32768 to 32767. Returns false, leaving value untouched, for anything else.
bool ParseNumber(const std::string& text, std::int16_t& value);

// The forms the editor writes.
const char* FormatFlag(bool value);           // "True" / "False"
std::string FormatNumber(std::int16_t value); // "-12", "0", "255"

}  // namespace config
