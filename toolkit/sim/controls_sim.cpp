// Simulation back end: native controls are their portable state alone, and
// the focus is the form's record of it.
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace tk {

struct Control::Native {};

void Control::Create() { native_ = new Native; }

Control::~Control() {
    delete native_;
    if (Owner().focus_ == this) Owner().focus_ = nullptr;
}

void Control::Placed() {
    // A control that is no longer shown loses the focus, as on the platform.
    if (!Shown() && Owner().focus_ == this) Owner().focus_ = nullptr;
}
void Control::ApplyCaption() {}
void Control::ApplyValue() {}

void Control::SetFocus() {
    if (TabStop() && Shown()) Owner().focus_ = this;
}

bool Control::Focused() const { return Owner().focus_ == this; }

}  // namespace tk
