// Win32 back end: what its files share.
#pragma once

#include <windows.h>

#include "toolkit/types.h"

namespace tk {
namespace win32 {

// COLORREF is 0x00BBGGRR; ours is 0x00RRGGBB.
inline COLORREF ToColorRef(Color c) { return RGB(RedOf(c), GreenOf(c), BlueOf(c)); }

// The screen's pixels per logical inch, read once.
int ScreenDpiX();
int ScreenDpiY();

}  // namespace win32
}  // namespace tk
