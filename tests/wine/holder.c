/* Holds a file open, shared with nobody, so that no other program can open
 * it, until it is ended:
 *
 *   holder.exe FILE READY    opens FILE, then creates READY and waits
 *
 * Exit code 1 when FILE cannot be opened. */
#include <windows.h>

int main(int argc, char **argv) {
    HANDLE held, ready;
    if (argc < 3) return 2;
    held = CreateFileA(argv[1], GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (held == INVALID_HANDLE_VALUE) return 1;
    ready = CreateFileA(argv[2], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);
    Sleep(INFINITE);
    return 0;
}
