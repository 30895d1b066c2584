// The plainest flushed write of a file's bytes, again and again, for
// comparison with the editor's saving:
//   write_bare SOURCE TARGET COUNT
// Reads SOURCE once, then COUNT times creates (or empties) TARGET, writes the
// bytes, flushes and closes it. One line per write: the time in microseconds.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: write_bare SOURCE TARGET COUNT\n");
        return 2;
    }
    HANDLE in = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE) return 1;
    std::vector<char> bytes(GetFileSize(in, nullptr));
    DWORD got = 0;
    const BOOL read = ReadFile(in, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(in);
    if (!read || got != bytes.size()) return 1;

    const int count = std::atoi(argv[3]);
    LARGE_INTEGER freq, start, stop;
    QueryPerformanceFrequency(&freq);
    for (int i = 0; i < count; ++i) {
        QueryPerformanceCounter(&start);
        HANDLE h = CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD wrote = 0;
        const BOOL ok = h != INVALID_HANDLE_VALUE &&
                        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
                        FlushFileBuffers(h);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        QueryPerformanceCounter(&stop);
        if (!ok || wrote != bytes.size()) return 1;
        std::printf("%.1f\n", (stop.QuadPart - start.QuadPart) * 1e6 / freq.QuadPart);
    }
    return 0;
}
