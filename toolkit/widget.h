// Windowless widgets: images and labels drawn by their form.
//
// A widget belongs to one form and registers itself there when constructed;
// widgets constructed later lie above earlier ones. Positions and sizes are in
// twips from the top-left of the form's client area. Hidden widgets are not
// drawn and receive no pointer events. Every change that alters what is drawn
// asks the form to repaint; the repaint itself happens when events are next
// processed.
#pragma once

#include <functional>
#include <string>

#include "toolkit/picture.h"
#include "toolkit/types.h"

namespace tk {

class Form;

// Pointer handlers. A handler that is not set ignores the event, but the
// widget still takes it: nothing falls through to what lies beneath.
struct PointerHandlers {
    std::function<void()> MouseMove;
    std::function<void()> MouseDown;
    std::function<void()> MouseUp;
    std::function<void()> Click;
};

// Runs a handler if one is set. It runs a copy, so a handler may replace or
// clear itself (or its timer's) while it runs.
void Fire(const std::function<void()>& handler);

class Widget : public PointerHandlers {
public:
    Widget(Form& form, Rect rect, bool visible);
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    const Rect& Bounds() const { return rect_; }
    double Left() const { return rect_.left; }
    double Top() const { return rect_.top; }
    double Width() const { return rect_.width; }
    double Height() const { return rect_.height; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    // Free text that the program keeps with the widget.
    std::string Tag;

    // True when the point (twips, client area) lies inside the widget.
    bool Contains(double x, double y) const;

    Form& Owner() const { return form_; }

    // What kind of widget this is, for the back ends' painting (no RTTI in
    // the shipped programs).
    virtual const class Image* AsImage() const { return nullptr; }
    virtual const class Label* AsLabel() const { return nullptr; }

protected:
    void SetSize(double width, double height);
    void Changed();

private:
    Form& form_;
    Rect rect_;
    bool visible_;
};

// Shows a picture, or none. A stretching image scales its picture to its own
// size; any other image shows the picture at natural size from its top-left
// corner and takes the picture's size.
class Image : public Widget {
public:
    Image(Form& form, Rect rect, bool visible = true, bool stretch = false);

    const PictureRef& Picture() const { return picture_; }
    void SetPicture(PictureRef picture);  // nullptr: no picture
    bool Stretch() const { return stretch_; }

    // True when the image shows that very picture object (identity, not looks).
    bool Shows(const PictureRef& picture) const { return picture && picture_ == picture; }

    const Image* AsImage() const override { return this; }

private:
    PictureRef picture_;
    bool stretch_;
};

struct LabelStyle {
    Color foreColor = 0;             // text colour
    bool transparent = true;         // else the background is filled
    bool centered = true;            // else left-aligned
    bool border = false;             // thin single-line border
    bool systemColors = false;       // window-background fill, window-text colour
    const char* fontName = nullptr;  // nullptr: the window's default font
    int fontPoints = 0;              // with fontName
};

// A caption drawn in a box. An ampersand marks the next letter as the access
// key: it is not shown and the letter is underlined; "&&" shows one "&".
class Label : public Widget {
public:
    Label(Form& form, Rect rect, std::string caption, LabelStyle style, bool visible = true);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    Color ForeColor() const { return style_.foreColor; }
    void SetForeColor(Color color);
    const LabelStyle& Style() const { return style_; }

    const Label* AsLabel() const override { return this; }

private:
    std::string caption_;
    LabelStyle style_;
};

}  // namespace tk
