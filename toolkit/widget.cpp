/*
 * Holds the widget behaviour shared by the back ends: placement, visibility, hit testing and the
 * setters of images, labels and shapes. A widget registers with its form on construction and
 * leaves it on destruction, so the form must outlive it. Setters return early when nothing
 * changes; otherwise they ask the form for a repaint through Changed, and a new place, size or
 * visibility also goes through Placed.
 */
#include "toolkit/widget.h"

#include "toolkit/screen.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace tk {

void Fire(const std::function<void()>& handler) {
    if (handler) {
        std::function<void()> copy = handler;
        copy();
    }
}

Widget::Widget(Form& form, Rect rect, Visibility visibility, FrameBox* parent)
    : form_(form), parent_(parent), rect_(rect), visible_(visibility == Visibility::Visible) {
    // The derived part does not exist yet, so a virtual call on the widget from Register would
    // reach Widget's own version: AsImage and its like still give nullptr.
    form_.Register(this);
}

Widget::~Widget() { form_.Unregister(this); }

void Widget::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    Placed();
    // Not tied to visible_: hiding must repaint what lay beneath.
    Changed();
}

bool Widget::Shown() const {
    for (const Widget* w = this; w; w = w->parent_) {
        if (!w->visible_) return false;
    }
    return true;
}

Rect Widget::FormBounds() const {
    Rect r = rect_;
    for (const Widget* p = parent_; p; p = p->parent_) {
        r.left += p->rect_.left;
        r.top += p->rect_.top;
    }
    return r;
}

void Widget::Move(double left, double top) {
    if (rect_.left == left && rect_.top == top) return;
    // InvalidateWidget receives only the widget, so the old area must be reported while rect_
    // still holds it.
    Changed();  // the old place
    rect_.left = left;
    rect_.top = top;
    Placed();
    Changed();
}

bool Widget::Contains(double x, double y) const {
    Rect r = FormBounds();
    // The right and bottom edges are outside, so adjoining widgets do not both claim a point on
    // their shared edge.
    return x >= r.left && y >= r.top && x < r.left + r.width && y < r.top + r.height;
}

void Widget::SetSize(double width, double height) {
    if (rect_.width == width && rect_.height == height) return;
    Changed();  // the old size
    rect_.width = width;
    rect_.height = height;
    Placed();
    Changed();
}

void Widget::Changed() { form_.InvalidateWidget(*this); }

Image::Image(Form& form, Rect rect, Visibility visibility, Fit fit, FrameBox* parent)
    : Widget(form, rect, visibility, parent), stretch_(fit == Fit::Stretch) {}

void Image::SetPicture(PictureRef picture) {
    if (picture_ == picture) return;
    picture_ = std::move(picture);
    // A plain image takes its picture's size; with no picture it keeps its own.
    if (!stretch_ && picture_) {
        // At 15 twips per pixel a picture 32 pixels wide makes the image 480 twips wide.
        SetSize(picture_->Width() * TwipsPerPixelX(), picture_->Height() * TwipsPerPixelY());
    }
    // SetSize does nothing when the size stays the same, so a new picture of equal size relies on
    // this call.
    if (Visible()) Changed();
}

char AccessKeyOf(const std::string& caption) {
    // Stops one short of the end, so a final ampersand marks nothing. "Save && E&xit" skips the
    // pair and gives "X".
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        char c = caption[i + 1];
        if (c == '&') {
            ++i;  // "&&" is a shown ampersand
            continue;
        }
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return 0;
}

Label::Label(Form& form, Rect rect, std::string caption, LabelStyle style, Visibility visibility,
             FrameBox* parent)
    : Widget(form, rect, visibility, parent), caption_(std::move(caption)), style_(style) {
    Create();
}

bool Label::Windowed() const { return !style_.transparent && Owner().Style().buttonFace; }

void Label::SetCaption(std::string caption) {
    if (caption_ == caption) return;
    caption_ = std::move(caption);
    // Runs for a hidden label too; only the repaint depends on visibility.
    ApplyCaption();
    if (Visible()) Changed();
}

void Label::SetForeColor(Color color) {
    if (style_.foreColor == color) return;
    style_.foreColor = color;
    if (Visible()) Changed();
}

Shape::Shape(Form& form, Rect rect, Color fill, Outline outline, FrameBox* parent)
    : Widget(form, rect, Visibility::Visible, parent), fill_(fill), border_(outline == Outline::Thin) {}

void Shape::SetFillColor(Color color) {
    if (fill_ == color) return;
    fill_ = color;
    if (Visible()) Changed();
}

namespace {
// Accepts the ends in either order: (200, 50) to (100, 80) gives left 100, top 50, width 100,
// height 30.
Rect LineBox(double x1, double y1, double x2, double y2) {
    double left = x1 < x2 ? x1 : x2, top = y1 < y2 ? y1 : y2;
    double w = x1 < x2 ? x2 - x1 : x1 - x2, h = y1 < y2 ? y2 - y1 : y1 - y2;
    return Rect{left, top, w, h};
}
}  // namespace

Line::Line(Form& form, double x1, double y1, double x2, double y2, FrameBox* parent)
    : Widget(form, LineBox(x1, y1, x2, y2), Visibility::Visible, parent), x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}

}  // namespace tk
