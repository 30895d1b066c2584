// The Windows routines that the programs call by name. On Windows they are
// the real calls; in the tests they are recorded.
#pragma once

#include <string>

#include "toolkit/types.h"

namespace winapi {

constexpr unsigned SND_ASYNC = 1;
constexpr int HWND_TOPMOST = -1;
constexpr unsigned SWP_NOACTIVATE = 0x10;
constexpr unsigned SWP_SHOWWINDOW = 0x40;
constexpr int SW_SHOWMAXIMIZED = 3;

// Starts the sound and returns at once. The result is the platform's.
int sndPlaySoundA(const std::string& path, unsigned flags);
// verb and params may be nullptr (the shell's default action, no parameters).
int ShellExecuteA(tk::WindowHandle hwnd, const char* verb, const std::string& file,
                  const char* params, const std::string& directory, int show);
int SetWindowPos(tk::WindowHandle hwnd, int insertAfter, int x, int y, int cx, int cy,
                 unsigned flags);
void Sleep(unsigned ms);

}  // namespace winapi
