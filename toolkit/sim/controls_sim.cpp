// Simulation back end: native controls and labels are their portable state
// alone, and the focus is the form's record of it.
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
    // The focus leaves a control that goes out of sight (itself or in a
    // frame), to the next one, as on the platform.
    Control* focus = Owner().focus_;
    if (focus && !focus->Shown()) Owner().FocusNext(true);
    if (Owner().focus_ && !Owner().focus_->Shown()) Owner().focus_ = nullptr;
}
void Control::ApplyCaption() {}
void Control::ApplyValue() {}

void Control::SetFocus() {
    if (TabStop() && Shown()) Owner().focus_ = this;
}

WindowHandle Control::Hwnd() const { return native_; }

bool Control::Focused() const { return Owner().focus_ == this; }

void Label::Create() {}
Label::~Label() = default;
void Label::Placed() {}
void Label::ApplyCaption() {}

}  // namespace tk
