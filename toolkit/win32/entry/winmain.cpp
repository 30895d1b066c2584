// Win32 back end: the entry point of a windowed program. Linked into each program itself (not the toolkit library) so that
// console test runners, which bring their own main(), never pull it in.

#include "toolkit/events.h"

// After our headers: its macros would rewrite names declared there.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return tk::ProgramMain(); }
