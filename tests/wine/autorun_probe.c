/* Reads the [autorun] section of the file named by the first argument the
   way Windows reads a CD's autorun.inf, through the profile API
   (GetPrivateProfileStringW), and writes its open, icon and label values,
   one "key=value" line each in UTF-8, into the file named by the second.
   A missing key is written as "key" alone. Ends with 0 once the file is
   written. */
#include <windows.h>
#include <stdio.h>

int main(void)
{
    static const WCHAR *keys[] = {L"open", L"icon", L"label"};
    WCHAR **argv, value[1024];
    char line[4096];
    int argc, i;
    FILE *out;

    argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 3) return 2;
    out = _wfopen(argv[2], L"wb");
    if (!out) return 1;
    for (i = 0; i < 3; ++i) {
        DWORD n = GetPrivateProfileStringW(L"autorun", keys[i], L"\x1", value, 1024, argv[1]);
        int len;
        if (n == 1 && value[0] == 1) {
            len = WideCharToMultiByte(CP_UTF8, 0, keys[i], -1, line, sizeof line, NULL, NULL);
        } else {
            WCHAR both[1100];
            _snwprintf(both, 1100, L"%s=%s", keys[i], value);
            both[1099] = 0;
            len = WideCharToMultiByte(CP_UTF8, 0, both, -1, line, sizeof line, NULL, NULL);
        }
        if (len <= 0) return 1;
        fprintf(out, "%s\n", line);
    }
    return fclose(out) == 0 ? 0 : 1;
}
