// The colour bars and the two "Use Current Color" buttons.
//
// Each bar stands for one component of the mix: minus its value, so the top
// (-255) gives 255 and the bottom (0) gives 0. The bars hold the only state
// of the mix; nothing is stored until a button takes it.
#include "editor/form1.h"

namespace editor {

namespace {

config::Rgb MixOf(const std::array<tk::VScrollBar*, 3>& bars) {
    config::Rgb mix;
    for (int i = 0; i < 3; ++i) mix[i] = static_cast<std::int16_t>(-bars[i]->Value());
    return mix;
}

tk::Color ColorOf(const config::Rgb& c) { return tk::MakeColor(c.red, c.green, c.blue); }

}  // namespace

// Any bar's change shows the mix of all three, read afresh.
void Form1::VScroll1_Change(int) { Shape2.SetFillColor(ColorOf(MixOf(VScroll1))); }

// Button 0 takes the mix as the button text colour, button 1 as the window
// background; each changes only its own sample widget and its own values.
void Form1::Command2_Click(int index) {
    const config::Rgb mix = MixOf(VScroll1);
    if (index == 0) {
        Label7.SetForeColor(ColorOf(mix));
        SetColour1(mix);
    } else {
        Shape3[1]->SetFillColor(ColorOf(mix));
        SetColour2(mix);
    }
}

}  // namespace editor
