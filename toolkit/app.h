// Program-level services: timers, the event loop, message boxes, the screen,
// the program's own facts, files, and the Windows routines the programs call
// by name.
//
// Every function here is implemented once per back end: toolkit/win32 for
// the real programs, toolkit/sim for the tests. None of them throws; a
// failure is reported by the return value alone.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "toolkit/form.h"

namespace tk {

// An interval timer. Setting a non-zero interval (re)starts it; 0 stops it.
// Ticks arrive between other events, or inside DoEvents() called by any
// handler, the timer's own tick handler included.
class Timer {
public:
    Timer();
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int Interval() const { return interval_; }
    void SetInterval(int ms);

    std::function<void()> Tick;

    struct Native;  // back end

private:
    int interval_ = 0;
    std::unique_ptr<Native> native_;
};

// Runs the program around its main form: the form's Load(), then events until
// the program ends. Returns the process exit code.
int Run(Form& mainForm);

// Each program defines this; the back end's entry point calls it.
int ProgramMain();

// Processes every pending event (input, paint, due timer ticks), then returns.
// May be called from any handler, also from inside another DoEvents().
void DoEvents();

// Ends the program at once: closes its windows and runs nothing more.
[[noreturn]] void End();

// The folder of the running program: no trailing backslash but at a root.
std::string AppPath();
// True when another instance of this program is already running.
bool PrevInstance();

// Seeds Rnd() from the clock; Rnd() gives a number from 0 up to, not
// including, 1.
void Randomize();
double Rnd();

// Message boxes. flags: a button set (0 = OK) plus an icon kind. Returns the
// button chosen (1 = OK, 6 = Yes, 7 = No).
enum MsgFlags : unsigned {
    kMsgOk = 0,
    kMsgYesNo = 4,
    kMsgCritical = 16,
    kMsgQuestion = 32,
    kMsgExclamation = 48,
    kMsgInformation = 64,
};
int MsgBox(const std::string& text, unsigned flags, const std::string& title);

// The screen.
double ScreenWidth();      // twips
double ScreenHeight();     // twips
double TwipsPerPixelX();
double TwipsPerPixelY();
// Twips as whole screen pixels on the axis's own factor, half to even.
int PixelsX(double twips);
int PixelsY(double twips);

// Files. Paths are Windows paths; names are compared without letter case.
//
// Dir(): the name (without folder) of an ordinary file at path, that is, one
// that is neither a folder, hidden nor a system file; empty when there is none.
std::string Dir(const std::string& path);

class InputFile {
public:
    virtual ~InputFile() = default;
    // Reads up to n bytes; returns how many were read, 0 at the end or on error.
    virtual std::size_t Read(char* buffer, std::size_t n) = 0;
};
// Opens a file for reading; nullptr when it cannot be opened.
std::unique_ptr<InputFile> OpenInput(const std::string& path);
// Creates or empties the file and writes data; false when any of it failed.
bool WriteFile(const std::string& path, const std::string& data);

}  // namespace tk

// The Windows routines that the programs call by name. On Windows they are
// the real calls; in the tests they are recorded.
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
