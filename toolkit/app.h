// Every program-level service at once: timers, the event loop, program facts,
// random numbers, message boxes, the screen, files and the Windows routines.
// Each has its own header; include the ones a file uses.
//
// Every function here is implemented once per back end (toolkit/win32 for
// the real programs, toolkit/sim for the tests), but for the portable ones
// named in their headers. None of them throws; a failure is reported by the
// return value alone.
#pragma once

#include "toolkit/events.h"
#include "toolkit/files.h"
#include "toolkit/msgbox.h"
#include "toolkit/program.h"
#include "toolkit/random.h"
#include "toolkit/screen.h"
#include "toolkit/timer.h"
#include "toolkit/winapi.h"
