// The event loop: running a program around its main form, yielding to
// pending events, and ending.
#pragma once

namespace tk {

class Form;

// Runs the program around its main form: the form's Load(), then events until
// the program ends. Returns the process exit code. A form whose window could
// not be made has nothing to show: Run returns 1 at once, without its Load().
int Run(Form& mainForm);

// Each program defines this; the back end's entry point calls it.
int ProgramMain();

// Processes every pending event (input, paint, due timer ticks), then returns.
// May be called from any handler, also from inside another DoEvents().
void DoEvents();

// Ends the program at once: closes its windows and runs nothing more.
[[noreturn]] void End();

}  // namespace tk
