// Text between the checker's UTF-8 and Windows' wide characters, for the
// checker's Windows files alone.
#pragma once

#include <windows.h>

#include <string>

namespace check {

// text in codePage as wide characters.
inline std::wstring Wide(const std::string& text, UINT codePage) {
    if (text.empty()) return std::wstring();
    const int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(n > 0 ? n : 0, L'\0');
    if (n > 0) MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
    return out;
}

// text in codePage; *exact (when asked for) says whether every character
// had a place there (always so for UTF-8).
inline std::string Narrow(const std::wstring& text, UINT codePage, bool* exact = nullptr) {
    if (exact) *exact = true;
    if (text.empty()) return std::string();
    BOOL lost = FALSE;
    BOOL* lostArg = codePage == CP_UTF8 ? nullptr : &lost;
    const int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, lostArg);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr,
                            lostArg);
    if (exact) *exact = !lost;
    return out;
}

}  // namespace check
