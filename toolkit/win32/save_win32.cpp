// Win32 back end: saving a file so that the old one survives any failure.
//
// The new bytes go to a file of our own in the target's folder (same volume,
// so the final move is a rename and never a copy), are flushed and closed,
// and then MoveFileExA puts that file in the target's place in one step.
// Whatever fails, the temporary file is deleted and the target has not been
// touched.

#include <algorithm>
#include <string>

#include "toolkit/files.h"

// After our headers: its macros would rewrite names declared there.
#include <windows.h>

namespace tk {

namespace {

// The system's description of an error code, as one sentence without the
// line end and full stop that the system's texts end with.
std::string Describe(DWORD code) {
    char* text = nullptr;
    const DWORD n = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string out = n && text ? std::string(text, n) : std::string();
    if (text) LocalFree(text);
    while (!out.empty() && (out.back() == '\r' || out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
    if (out.empty()) out = "Windows error " + std::to_string(code);
    return out;
}

SaveResult Failed(DWORD code) {
    SaveResult r;
    r.failure = Describe(code);
    return r;
}

// Writes all of data to h, flushes it to the disk and closes h. Returns 0 or
// the first error; the handle is closed in every case.
DWORD WriteFlushClose(HANDLE h, const std::string& data) {
    DWORD error = 0;
    std::size_t done = 0;
    while (error == 0 && done < data.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1 << 20));
        DWORD wrote = 0;
        if (!::WriteFile(h, data.data() + done, chunk, &wrote, nullptr))
            error = GetLastError();
        else if (wrote != chunk)
            error = ERROR_DISK_FULL;  // a short write without an error: no room left
        done += wrote;
    }
    if (error == 0 && !FlushFileBuffers(h)) error = GetLastError();
    if (!CloseHandle(h) && error == 0) error = GetLastError();
    return error;
}

}  // namespace

SaveResult SaveFile(const std::string& path, const std::string& data) {
    // The ANSI calls take no longer paths; say so before touching anything.
    if (path.size() >= MAX_PATH) return Failed(ERROR_FILENAME_EXCED_RANGE);

    // A move would replace a read-only file under Wine, where the attribute
    // is only a permission bit; Windows refuses. Refuse here on both, before
    // anything is written.
    const DWORD attrs = GetFileAttributesA(path.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES &&
        (attrs & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return Failed(ERROR_ACCESS_DENIED);

    // The temporary file: a short name of our own beside the target,
    // created new so that no file of anybody else's is ever emptied.
    const std::size_t cut = path.find_last_of("\\/");
    const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    std::string temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    DWORD error = 0;
    const DWORD seed = GetCurrentProcessId() * 2654435761u + GetTickCount();
    for (DWORD attempt = 0; attempt < 64; ++attempt) {
        // "~v" and four hex digits, written by hand: a formatted print would
        // link the C library's whole formatting code for one short name.
        const DWORD n = (seed + attempt) & 0xFFFF;
        char name[] = "~v0000.tmp";
        for (int d = 0; d < 4; ++d) name[5 - d] = "0123456789ABCDEF"[(n >> (4 * d)) & 0xF];
        temp = folder + name;
        if (temp.size() >= MAX_PATH) return Failed(ERROR_FILENAME_EXCED_RANGE);
        h = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) break;
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return Failed(error);
    }
    if (h == INVALID_HANDLE_VALUE) return Failed(error);

    error = WriteFlushClose(h, data);
    if (error == 0 &&
        !MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (error != 0) {
        DeleteFileA(temp.c_str());
        return Failed(error);
    }
    SaveResult ok;
    ok.ok = true;
    return ok;
}

}  // namespace tk
