// Files. Paths are Windows paths; names are compared without letter case.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace tk {

// The name (without folder) of an ordinary file at path, that is, one that
// is neither a folder, hidden nor a system file; empty when there is none.
std::string Dir(const std::string& path);

class InputFile {
public:
    virtual ~InputFile() = default;
    // Reads up to n bytes; returns how many were read, 0 at the end or on error.
    virtual std::size_t Read(char* buffer, std::size_t n) = 0;
};
// Opens a file for reading; nullptr when it cannot be opened.
std::unique_ptr<InputFile> OpenInput(const std::string& path);
// Creates or empties the file and writes data; false when any of it failed.
bool WriteFile(const std::string& path, const std::string& data);

}  // namespace tk
