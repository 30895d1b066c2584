// Text between the program's code page and the platform's wide characters.
#include <string>

#include "toolkit/win32/win32_internal.h"

namespace tk {
namespace win32 {

std::wstring WideFromAnsi(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int length = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), length, &wide[0], n);
    return wide;
}

namespace {

// Plain conversion, no flags and no question asked: what code pages such as
// UTF-8 accept.
bool Plain(const wchar_t* text, int length, unsigned codePage, std::string& out) {
    const int n = WideCharToMultiByte(codePage, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return false;
    out.assign(n, '\0');
    WideCharToMultiByte(codePage, 0, text, length, &out[0], n, nullptr, nullptr);
    const int back = MultiByteToWideChar(codePage, 0, out.data(), n, nullptr, 0);
    if (back != length) return false;
    std::wstring again(back, L'\0');
    MultiByteToWideChar(codePage, 0, out.data(), n, &again[0], back);
    return again.compare(0, std::wstring::npos, text, length) == 0;
}

}  // namespace

bool AnsiFromWide(const wchar_t* text, int length, unsigned codePage, std::string& out) {
    out.clear();
    if (length <= 0) return true;
    // WC_NO_BEST_FIT_CHARS: a character without a place of its own becomes
    // the default character rather than a look-alike, and so is counted in
    // usedDefault like any other that is missing.
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text, length, nullptr, 0,
                                      nullptr, &usedDefault);
    if (n <= 0) return Plain(text, length, codePage, out);
    out.assign(n, '\0');
    usedDefault = FALSE;
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text, length, &out[0], n, nullptr,
                        &usedDefault);
    return !usedDefault;
}

}  // namespace win32
}  // namespace tk
