// What tells a visitor that the disc's files are the author's: the
// signatures of its Windows programs and the lists of SHA-256 sums
// (SHA256SUMS, as sha256sum writes and checks them).
#pragma once

#include <string>
#include <vector>

#include "tools/check/check.h"

namespace check {

struct DiscFile {
    std::string path;  // on the disc, from its top, folders separated by '/'
    std::string host;  // where it is on this machine
    bool folder = false;
};

// One entry of a SHA256SUMS file.
struct SumEntry {
    std::string digest;  // 32 bytes
    std::string name;    // relative to the list's folder
};

struct SumList {
    std::vector<SumEntry> entries;
    std::vector<int> badLines;  // line numbers of lines that are no entry
};

// Reads "HEX  NAME" and "HEX *NAME" lines, names escaped as sha256sum does
// (a line beginning with a backslash, \\ and \n in its name), and the
// "SHA256 (NAME) = HEX" lines of its --tag form. Empty lines are passed over.
SumList ParseSums(const std::string& text);

// Notes which Windows programs are signed and by whom, warns when a
// signature does not hold, and checks every SHA256SUMS against the files.
void CheckTrust(const std::vector<DiscFile>& files, std::vector<Finding>& findings);

}  // namespace check
