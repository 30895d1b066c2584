// The More Information panel, the hint behind "?", and the exit.
#include "editor/form1.h"
#include "toolkit/events.h"
#include "toolkit/msgbox.h"

namespace editor {

void Form1::Label3_Click() {
    // The panel's place in the design lies below the window; from its first
    // showing on it stands over the button fields.
    Frame3.Move(Frame1.Left(), Frame1.Top());
    Frame3.SetVisible(true);
}

void Form1::Command1_Click() { Frame3.SetVisible(false); }

void Form1::Command6_Click() {
    tk::MsgBox("Please leave the Box blank if your want the CD to be opened in the Root Directory.",
               tk::kMsgInformation, "Corvanta");
}

// Ends without writing anything, as the close box does.
void Form1::Command4_Click() { tk::End(); }

}  // namespace editor
