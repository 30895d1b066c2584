#include "toolkit/widget.h"

#include "toolkit/screen.h"
#include "toolkit/form.h"

namespace tk {

void Fire(const std::function<void()>& handler) {
    if (handler) {
        std::function<void()> copy = handler;
        copy();
    }
}

Widget::Widget(Form& form, Rect rect, bool visible) : form_(form), rect_(rect), visible_(visible) {
    form_.Register(this);
}

Widget::~Widget() { form_.Unregister(this); }

void Widget::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    Changed();
}

bool Widget::Contains(double x, double y) const {
    return x >= rect_.left && y >= rect_.top && x < rect_.left + rect_.width &&
           y < rect_.top + rect_.height;
}

void Widget::SetSize(double width, double height) {
    if (rect_.width == width && rect_.height == height) return;
    rect_.width = width;
    rect_.height = height;
    Changed();
}

void Widget::Changed() {
    form_.Invalidate();
}

Image::Image(Form& form, Rect rect, bool visible, bool stretch)
    : Widget(form, rect, visible), stretch_(stretch) {}

void Image::SetPicture(PictureRef picture) {
    if (picture_ == picture) return;
    picture_ = std::move(picture);
    // A plain image takes its picture's size; with no picture it keeps its own.
    if (!stretch_ && picture_) {
        SetSize(picture_->Width() * TwipsPerPixelX(), picture_->Height() * TwipsPerPixelY());
    }
    if (Visible()) Changed();
}

Label::Label(Form& form, Rect rect, std::string caption, LabelStyle style, bool visible)
    : Widget(form, rect, visible), caption_(std::move(caption)), style_(style) {}

void Label::SetCaption(std::string caption) {
    if (caption_ == caption) return;
    caption_ = std::move(caption);
    if (Visible()) Changed();
}

void Label::SetForeColor(Color color) {
    if (style_.foreColor == color) return;
    style_.foreColor = color;
    if (Visible()) Changed();
}

}  // namespace tk
