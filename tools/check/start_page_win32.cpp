// The start page's file writing and code pages on Windows: wide paths, and
// the code pages Windows itself knows.
#include <windows.h>

#include "tools/check/start_page.h"

namespace check {

namespace {

std::wstring Wide(const std::string& text, UINT codePage) {
    if (text.empty()) return std::wstring();
    const int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(n > 0 ? n : 0, L'\0');
    if (n > 0) MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
    return out;
}

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr,
                            nullptr);
    return out;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    HANDLE f = CreateFileW(Wide(path, CP_UTF8).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = bytes.empty() || WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    const BOOL closed = CloseHandle(f);
    return ok && closed && written == bytes.size();
}

bool HostTextToUtf8(const std::string& text, int codePage, std::string& utf8) {
    CPINFO info;
    if (!IsValidCodePage(static_cast<UINT>(codePage)) || !GetCPInfo(static_cast<UINT>(codePage), &info))
        return false;
    utf8 = Utf8(Wide(text, static_cast<UINT>(codePage)));
    return true;
}

}  // namespace check
