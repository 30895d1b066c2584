// Brisola, the start-up menu of a disc.
#include "menu/form1.h"
#include "toolkit/events.h"

int tk::ProgramMain() {
    menu::Form1 form;
    return tk::Run(form);
}
