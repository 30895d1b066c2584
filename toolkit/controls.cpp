// The portable half of the native controls: their values and rules. What
// each back end supplies is in toolkit/backend.h.
#include "toolkit/controls.h"

namespace tk {

// Keeps the caption, value and range of each native control and passes them to the back end.
// Setters store the new state first, then call ApplyCaption or ApplyValue, and fire a handler
// last, so that it reads finished state. Create() runs in this constructor's body, once the fields
// it may need are filled, and subclasses push values only after it. Press and Scroll carry user
// actions, and Scroll ends in SetValue, so both ways of changing a bar share one rule for Change.
Control::Control(Form& form, FrameBox* parent, Rect rect, ControlKind kind, std::string caption,
                 Font font, Visibility visibility, Lines lines)
    : Widget(form, rect, visibility, parent),
      kind_(kind),
      caption_(std::move(caption)),
      font_(font),
      multiLine_(lines == Lines::Several) {
    Create();
}

void Control::SetCaption(std::string caption) {
    if (caption_ == caption) return;
    caption_ = std::move(caption);
    held_ = true;
    ApplyCaption();
}

void Control::Press() {
    switch (kind_) {
        case ControlKind::CommandButton:
            SetFocus();
            Fire(Click);
            break;
        case ControlKind::CheckBox:
            SetFocus();
            // The tick flips before Click fires, so the handler sees the new state.
            // CheckBox::SetValue runs no Click.
            value_ = value_ ? 0 : 1;
            ApplyValue();
            Fire(Click);
            break;
        case ControlKind::TextBox:
        case ControlKind::VScrollBar:
            SetFocus();
            break;
        case ControlKind::Frame:
            break;
    }
}

FrameBox::FrameBox(Form& form, Rect rect, std::string caption, Visibility visibility,
                   FrameBox* parent, Font font)
    : Control(form, parent, rect, ControlKind::Frame, std::move(caption), font, visibility) {}

TextBox::TextBox(Form& form, Rect rect, std::string text, Lines lines, FrameBox* parent,
                 Font font)
    : Control(form, parent, rect, ControlKind::TextBox, std::move(text), font,
              Visibility::Visible, lines) {}

CheckBox::CheckBox(Form& form, Rect rect, std::string caption, int value, FrameBox* parent,
                   Font font)
    : Control(form, parent, rect, ControlKind::CheckBox, std::move(caption), font,
              Visibility::Visible) {
    SetValue(value);
}

void CheckBox::SetValue(int value) {
    // Any non-zero value counts as ticked: 5 becomes 1, and on a ticked box changes nothing.
    value = value ? 1 : 0;
    if (value_ == value) return;
    value_ = value;
    ApplyValue();
}

CommandButton::CommandButton(Form& form, Rect rect, std::string caption, FrameBox* parent,
                             Font font)
    : Control(form, parent, rect, ControlKind::CommandButton, std::move(caption), font,
              Visibility::Visible) {}

VScrollBar::VScrollBar(Form& form, Rect rect, FrameBox* parent)
    : Control(form, parent, rect, ControlKind::VScrollBar, std::string(), Font(),
              Visibility::Visible) {
    // The range and step fields get their defaults only after the Control base is built, too late
    // for Create() to have seen them.
    ApplyValue();
}

void VScrollBar::SetRange(int min, int max) {
    min_ = min;
    max_ = max < min ? min : max;
    // A bar at 50 given the range 0 to 20 goes to 20 and fires Change.
    int v = value_ < min_ ? min_ : value_ > max_ ? max_ : value_;
    if (v != value_) {
        value_ = v;
        ApplyValue();
        Fire(Change);
    } else {
        // The value stands, but the range may have changed, so the platform still needs telling.
        ApplyValue();
    }
}

void VScrollBar::SetSteps(int smallChange, int largeChange) {
    small_ = smallChange;
    large_ = largeChange;
    ApplyValue();
}

bool VScrollBar::SetValue(int value) {
    if (value < min_ || value > max_) return false;
    if (value == value_) return true;
    value_ = value;
    ApplyValue();
    Fire(Change);
    return true;
}

void VScrollBar::Scroll(Action action, int thumbValue) {
    long v = value_;
    switch (action) {
        case Action::LineUp: v -= small_; break;
        case Action::LineDown: v += small_; break;
        case Action::PageUp: v -= large_; break;
        case Action::PageDown: v += large_; break;
        case Action::Top: v = min_; break;
        case Action::Bottom: v = max_; break;
        case Action::ThumbTrack: return;
        case Action::ThumbRelease: v = thumbValue; break;
    }
    // Clamping lets a step stop at the end: from 3, a page of 10 up gives -7, then 0. Unclamped,
    // SetValue would refuse it and the bar would stay at 3.
    if (v < min_) v = min_;
    if (v > max_) v = max_;
    if (!SetValue(static_cast<int>(v))) return;
    ApplyValue();  // the platform may have moved the thumb elsewhere meanwhile
}

}  // namespace tk
