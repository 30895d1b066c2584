// The checker's access to the author's files, natively on Linux and Windows.
//
// Names and paths are UTF-8 on both systems; on Windows they are converted
// to and from the wide names the file system holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace check {

struct HostEntry {
    std::string name;
    bool folder = false;
    std::uint64_t size = 0;
};

// The entries of a folder, without "." and "..". False when it cannot be
// listed.
bool ListFolder(const std::string& folder, std::vector<HostEntry>& entries);

enum class ReadResult { kOk, kMissing, kFolder, kUnreadable, kTooLarge };

// Reads a whole file of at most limit bytes.
ReadResult ReadWhole(const std::string& path, std::uint64_t limit, std::string& bytes);

// True when path is an existing folder.
bool IsFolder(const std::string& path);

// True when the folder is the root of a drive or of a mounted disc or stick
// (so a menu placed right in it would stand in a drive's root).
bool IsDriveRoot(const std::string& folder);

// The folder as an absolute path, without trailing separator but at a root;
// the path itself when it cannot be resolved.
std::string FullPath(const std::string& path);

std::string Join(const std::string& folder, const std::string& name);

// The last component of a path (trailing separators ignored).
std::string LastName(const std::string& path);

// Text of the menu's files is in the system's ANSI code page; on Linux the
// checker takes Windows-1252, the code page of western Windows. Bytes or
// characters that have no counterpart become U+FFFD / '?' and clear exact.
// Makes the console show UTF-8 text (Windows); nothing elsewhere.
void PrepareOutput();

std::string AnsiToUtf8(const std::string& ansi);
// Whether a byte begins a two-byte character of that code page.
bool AnsiLeadByte(unsigned char b);
std::string Utf8ToAnsi(const std::string& utf8, bool& exact);

}  // namespace check
