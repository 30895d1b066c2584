/* Stands in for the program the shell would start for a document or a web
   address. The tests register it as the open command of the file classes a
   menu button may point to; it appends one line to recorder.log next to
   itself and ends, so a test can see exactly what the shell was asked to
   start: the command line, the folder it started in and the show command.

   Line format (tab separated): cmdline=<command line>  cwd=<folder>  show=<n>
   show is STARTUPINFO.wShowWindow, or -1 when the starter did not set it. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

int WINAPI WinMain(HINSTANCE hi, HINSTANCE prev, LPSTR cmd, int show)
{
    char log[MAX_PATH], cwd[MAX_PATH], *dot;
    STARTUPINFOA si;
    FILE *f;
    int shown;
    (void)hi; (void)prev; (void)cmd; (void)show;

    GetModuleFileNameA(NULL, log, MAX_PATH - 4);
    dot = strrchr(log, '.');
    if (dot && !strchr(dot, '\\')) *dot = 0;
    strcat(log, ".log");
    if (!GetCurrentDirectoryA(sizeof cwd, cwd)) cwd[0] = 0;
    memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    GetStartupInfoA(&si);
    shown = (si.dwFlags & STARTF_USESHOWWINDOW) ? si.wShowWindow : -1;

    f = fopen(log, "ab");
    if (!f) return 1;
    fprintf(f, "cmdline=%s\tcwd=%s\tshow=%d\r\n", GetCommandLineA(), cwd, shown);
    fclose(f);
    return 0;
}
