// The file's line rule applied one byte at a time, as the fuzz targets'
// reference for the readers: CR or LF ends a line, a LF right after a CR
// belongs to it, and a last line without an end is a line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fuzzing {

inline std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open) lines.push_back(line);
    return lines;
}

}  // namespace fuzzing
