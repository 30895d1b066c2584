// The colour bars and the two "Use Current Color" buttons.
//
// Not written yet: moving a bar and pressing either button change nothing
// so far. The loading moves the bars and sets the sample itself.
#include "editor/form1.h"

namespace editor {

void Form1::VScroll1_Change(int) {}

void Form1::Command2_Click(int) {}

}  // namespace editor
