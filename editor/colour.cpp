// The colour bars and the two "Use Current Color" buttons.
//
// Each bar stands for one component of the mix: minus its value, so the top
// (-255) gives 255 and the bottom (0) gives 0. The bars hold the only state
// of the mix; nothing is stored until a button takes it.
#include "editor/form1.h"

namespace editor {

namespace {

struct Mix {
    int red, green, blue;
};

Mix MixOf(const std::array<tk::VScrollBar*, 3>& bars) {
    return {-bars[0]->Value(), -bars[1]->Value(), -bars[2]->Value()};
}

}  // namespace

// Any bar's change shows the mix of all three, read afresh.
void Form1::VScroll1_Change(int) {
    const Mix m = MixOf(VScroll1);
    Shape2.SetFillColor(tk::MakeColor(m.red, m.green, m.blue));
}

// Button 0 takes the mix as the button text colour, button 1 as the window
// background; each changes only its own sample widget and its own values.
void Form1::Command2_Click(int index) {
    const Mix m = MixOf(VScroll1);
    const tk::Color colour = tk::MakeColor(m.red, m.green, m.blue);
    if (index == 0) {
        Label7.SetForeColor(colour);
        Red1 = static_cast<std::int16_t>(m.red);
        Green1 = static_cast<std::int16_t>(m.green);
        Blue1 = static_cast<std::int16_t>(m.blue);
    } else {
        Shape3[1]->SetFillColor(colour);
        Red2 = static_cast<std::int16_t>(m.red);
        Green2 = static_cast<std::int16_t>(m.green);
        Blue2 = static_cast<std::int16_t>(m.blue);
    }
}

}  // namespace editor
