// Writing brisola.ini from the window.
//
// Not written yet: "&Write INI File" does nothing so far.
#include "editor/form1.h"

namespace editor {

void Form1::Command3_Click() {}

}  // namespace editor
