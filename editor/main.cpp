// Corvanta, the editor of the menu's brisola.ini.
#include "editor/form1.h"
#include "toolkit/events.h"

int tk::ProgramMain() {
    editor::Form1 form;
    return tk::Run(form);
}
