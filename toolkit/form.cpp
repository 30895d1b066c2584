// The portable half of a form: geometry, widgets and pointer routing. What
// each back end supplies is in toolkit/backend.h.
#include "toolkit/form.h"

#include <algorithm>

#include "toolkit/controls.h"

namespace tk {

// Holds a form's geometry, its widgets and the pointer capture, and routes input to handlers. The
// order of widgets_ serves twice: read forward it is the Tab order, read backward it is the
// stacking order for hit tests. PointerDown records what took the press, PointerMove and PointerUp
// follow that record until the last button is up, and Unregister clears it when its widget goes.
// Setters store the new state, then have the back end apply it or ask for a repaint.
Form::Form(const FormStyle& style)
    : style_(style), rect_(style.bounds), backColor_(style.backColor), caption_(style.caption) {
    Create();
}

void Form::SetLeft(double left) { Move(left, rect_.top); }
void Form::SetTop(double top) { Move(rect_.left, top); }

void Form::Move(double left, double top) {
    rect_.left = left;
    rect_.top = top;
    ApplyBounds();
}

void Form::SetWidth(double width) {
    rect_.width = width;
    ApplyBounds();
}

void Form::SetHeight(double height) {
    rect_.height = height;
    ApplyBounds();
}

void Form::Show() {
    visible_ = true;
    ApplyVisible();
}

void Form::Hide() {
    visible_ = false;
    ApplyVisible();
}

void Form::SetBackColor(Color color) {
    if (backColor_ == color) return;
    backColor_ = color;
    Invalidate();
}

void Form::SetPicture(PictureRef picture) {
    picture_ = std::move(picture);
    Invalidate();
}

void Form::Register(Widget* widget) { widgets_.push_back(widget); }

void Form::Unregister(Widget* widget) {
    widgets_.erase(std::remove(widgets_.begin(), widgets_.end(), widget), widgets_.end());
    // Without this, later moves and releases would reach a destroyed widget. Bits left in
    // buttonsDown_ do no harm: PointerUp ignores them while nothing is captured, and the next
    // PointerDown clears them.
    if (captured_ == widget) {
        captured_ = nullptr;
        capture_ = Capture::None;
    }
}

void Form::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    ApplyCaption();
}

// Looks only at the direct children of parent, newest first, and calls itself for a frame that is
// hit. A hidden frame is passed over together with all it holds, since its children are reached
// only through it.
Widget* Form::HitIn(const FrameBox* parent, double x, double y) const {
    for (auto it = widgets_.rbegin(); it != widgets_.rend(); ++it) {
        Widget* w = *it;
        if (w->Parent() != parent || !w->Visible() || !w->Contains(x, y)) continue;
        if (FrameBox* frame = w->AsFrame()) {
            Widget* inner = HitIn(frame, x, y);
            return inner ? inner : w;
        }
        return w;
    }
    return nullptr;
}

Widget* Form::HitTest(double x, double y) const { return HitIn(nullptr, x, y); }

std::vector<Control*> Form::TabOrder() const {
    std::vector<Control*> order;
    for (Widget* w : widgets_) {
        Control* c = w->AsControl();
        if (c && c->TabStop()) order.push_back(c);
    }
    return order;
}

Control* Form::ActiveControl() const {
    for (Control* c : TabOrder()) {
        if (c->Focused()) return c;
    }
    return nullptr;
}

void Form::FocusNext(TabDirection direction) {
    const bool forward = direction == TabDirection::Forward;
    std::vector<Control*> order = TabOrder();
    const int n = static_cast<int>(order.size());
    if (n == 0) return;
    Control* now = ActiveControl();
    int at = -1;
    for (int i = 0; i < n; ++i) {
        if (order[i] == now) at = i;
    }
    // With no focused stop, start one place outside the list, so that the first step lands on an
    // end. For three stops, forward goes from 2 to 0 and backward from 0 to 2.
    if (at < 0) at = forward ? n - 1 : 0;
    // Running to n inclusive comes back to the starting stop, so a lone shown stop gets the focus
    // again. When none is shown, the focus stays where it is.
    for (int step = 1; step <= n; ++step) {
        // The remainder of a negative number is negative in C++, hence the added n: from 0
        // backward with n = 3, -1 becomes 2.
        int i = ((at + (forward ? step : -step)) % n + n) % n;
        if (order[i]->Shown()) {
            order[i]->SetFocus();
            return;
        }
    }
}

Control* Form::ControlForKey(char letter) const {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    for (Widget* w : widgets_) {
        Control* c = w->AsControl();
        if (c && c->TabStop() && c->Shown() && c->AccessKey() == letter) return c;
    }
    return nullptr;
}

Control* Form::FocusForKey(char letter) const {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    for (Widget* w : widgets_) {
        const Label* l = w->AsLabel();
        // The first matching label decides: if no shown stop follows it, the result is nullptr and
        // later labels are not tried.
        if (l && l->Windowed() && l->Shown() && l->AccessKey() == letter) return StopAfter(*l);
    }
    return nullptr;
}

// Unlike FocusNext, this search does not wrap round to the start. A widget that is not registered
// here gives nullptr.
Control* Form::StopAfter(const Widget& widget) const {
    auto it = std::find(widgets_.begin(), widgets_.end(), &widget);
    if (it == widgets_.end()) return nullptr;
    for (++it; it != widgets_.end(); ++it) {
        Control* c = (*it)->AsControl();
        if (c && c->TabStop() && c->Shown()) return c;
    }
    return nullptr;
}

void Form::PointerMove(double x, double y) {
    switch (capture_) {
        case Capture::Widget:
            if (captured_) Fire(captured_->MouseMove);
            return;
        case Capture::Background:
            Fire(MouseMove);
            return;
        case Capture::None:
            break;
    }
    if (Widget* w = HitTest(x, y)) {
        Fire(w->MouseMove);
    } else {
        Fire(MouseMove);
    }
}

void Form::PointerDown(double x, double y, PressKind kind, MouseButton button) {
    const bool secondOfDouble = kind == PressKind::SecondOfDouble;
    const unsigned bit = 1u << static_cast<int>(button);
    // A first press takes the pointer; so does a press of a button thought
    // to be down already, whose release was lost.
    if (capture_ == Capture::None || (buttonsDown_ & bit)) {
        buttonsDown_ = 0;
        clickArmed_ = false;
        if (Widget* w = HitTest(x, y)) {
            capture_ = Capture::Widget;
            captured_ = w;
        } else {
            capture_ = Capture::Background;
            captured_ = nullptr;
        }
    }
    buttonsDown_ |= bit;
    // Only the left button touches the arming, so a right press during a left hold leaves the
    // pending click alone.
    if (button == MouseButton::Left) clickArmed_ = !secondOfDouble;
    // The return comes after capture and bit are recorded, so the release that follows is still
    // accepted and fires MouseUp.
    if (secondOfDouble) return;
    if (capture_ == Capture::Widget) {
        if (captured_) Fire(captured_->MouseDown);
    } else if (capture_ == Capture::Background) {
        Fire(MouseDown);
    }
}

void Form::CancelPointer() {
    capture_ = Capture::None;
    captured_ = nullptr;
    buttonsDown_ = 0;
    clickArmed_ = false;
}

void Form::PointerUp(double x, double y, MouseButton button) {
    const unsigned bit = 1u << static_cast<int>(button);
    if (capture_ == Capture::None || !(buttonsDown_ & bit)) return;  // not pressed here
    // Copies are taken and the shared state is updated before any handler runs, because a handler
    // may call DoEvents and bring in further pointer input.
    Capture capture = capture_;
    Widget* w = captured_;
    const bool click = button == MouseButton::Left && clickArmed_;
    if (button == MouseButton::Left) clickArmed_ = false;
    buttonsDown_ &= ~bit;
    if (buttonsDown_ == 0) {
        capture_ = Capture::None;
        captured_ = nullptr;
    }
    if (capture == Capture::Widget && w) {
        Fire(w->MouseUp);
        // The handler may have hidden or destroyed things; look again.
        auto& list = widgets_;
        // Only the pointer's value is compared here; w may be dangling, so alive must be tested
        // before Visible() and Contains().
        bool alive = std::find(list.begin(), list.end(), w) != list.end();
        if (click && alive && w->Visible() && w->Contains(x, y)) Fire(w->Click);
    } else if (capture == Capture::Background) {
        Fire(MouseUp);
        // A background click also needs the release to be over no widget, tested after MouseUp has
        // had its chance to show or hide some.
        if (click && !HitTest(x, y)) Fire(Click);
    }
}

}  // namespace tk
