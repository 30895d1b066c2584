// The start page's file writing and code pages on Windows: wide paths, and
// the code pages Windows itself knows.
#include <windows.h>

#include "tools/check/start_page.h"
#include "tools/check/wide_win32.h"

namespace check {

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
    utf8 = Narrow(Wide(text, static_cast<UINT>(codePage)), CP_UTF8);
    return true;
}

}  // namespace check
