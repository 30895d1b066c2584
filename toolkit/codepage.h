// Text in the system's ANSI code page, read one character at a time.
//
// On the double-byte code pages of East Asian Windows (932 Japanese, 936
// Simplified Chinese, 949 Korean, 950 Traditional Chinese) a character is
// one byte or two, and the second byte of a two-byte character can be 0x5C,
// the byte of "\", without being a backslash. A search for a separator must
// therefore step over whole characters, never look at single bytes.
#pragma once

#include <cstddef>
#include <string>

namespace tk {

// Whether a byte begins a two-byte character.
using LeadByteTest = bool (*)(unsigned char);

// Every byte a character of its own (the code pages of the West).
inline bool SingleByte(unsigned char) { return false; }

// The lead bytes of a code page, for any code page (false for single-byte
// ones and for code pages not known here).
inline bool IsLeadByteIn(int codePage, unsigned char b) {
    switch (codePage) {
        case 932:  // Shift-JIS
            return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        case 936:  // GBK
        case 949:  // Unified Hangul Code
        case 950:  // Big5
            return b >= 0x81 && b <= 0xFE;
        default:
            return false;
    }
}

// The lead-byte test of the system's ANSI code page (the back end's,
// toolkit/backend.h).
bool IsLeadByte(unsigned char b);

// The position of the last character of text that is one of the single-byte
// characters in set, or npos. Walks the text character by character from the
// start, which finds the same character as stepping back from the end one
// character at a time; a lead byte at the very end stands alone.
inline std::size_t LastCharOf(const std::string& text, const char* set, LeadByteTest isLead) {
    std::size_t found = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (isLead(b) && i + 1 < text.size()) {
            ++i;  // the trail byte belongs to this character
            continue;
        }
        for (const char* s = set; *s; ++s) {
            if (text[i] == *s) found = i;
        }
    }
    return found;
}

// The folder of a program's full path: everything before its last "\",
// keeping the backslash of a drive root ("D:\"); the path itself when it has
// no "\".
inline std::string FolderOf(const std::string& programPath, LeadByteTest isLead) {
    const std::size_t cut = LastCharOf(programPath, "\\", isLead);
    if (cut == std::string::npos) return programPath;
    std::string folder = programPath.substr(0, cut);
    if (folder.size() == 2 && folder[1] == ':') folder += '\\';
    return folder;
}

// The file name of a program's full path: everything after its last "\".
inline std::string FileNameOf(const std::string& programPath, LeadByteTest isLead) {
    const std::size_t cut = LastCharOf(programPath, "\\", isLead);
    return cut == std::string::npos ? programPath : programPath.substr(cut + 1);
}

}  // namespace tk
