// Form1's design: every widget with its kind, parent, place and size in
// twips, caption, font, colour and alignment, the controls in the order of
// the Tab key; and the wiring of events to handlers.
#include "editor/form1.h"

#include <iterator>

#include "disc/pictures.h"
#include "toolkit/picture.h"
#include "toolkit/screen.h"

namespace editor {
namespace {

using K = tk::WidgetKind;
using A = tk::Align;

constexpr tk::Font kDefault{};
constexpr tk::Font kLink{"MS Sans Serif", 8.25, true};
constexpr tk::Font kArial9{"Arial", 9, false};
constexpr tk::Font kArial8{"Arial", 8.25, false};
constexpr tk::Color kBlack = tk::MakeColor(0, 0, 0);
constexpr tk::Color kRed = tk::MakeColor(255, 0, 0);
constexpr tk::Color kGreen = tk::MakeColor(0, 255, 0);
constexpr tk::Color kBlue = tk::MakeColor(0, 0, 255);
constexpr tk::Color kWhite = tk::MakeColor(255, 255, 255);

// kind, name, index, parent, parent index, left, top, width, height, caption, font, colour,
// alignment, flags. A line's width and height run from its first end to its second.
const tk::Design kDesign[] = {
    // The frames first: they hold what follows. The panel lies in front of Frame1.
    {K::Frame, "Frame1", -1, nullptr, -1, 120, 120, 5175, 2775, "Button Settings", kDefault, kBlack, A::Left, 0},
    {K::Frame, "Frame2", -1, nullptr, -1, 5400, 120, 3135, 3255, "Color Settings", kDefault, kBlack, A::Left, 0},
    {K::Frame, "Frame3", -1, nullptr, -1, 120, 7680, 5175, 2775, "More Information", kDefault, kBlack, A::Left, tk::kHidden},

    // The controls, in the order of the Tab key. A label right before a
    // control in the same frame names it, for screen readers.
    {K::Label, "Label2", 0, "Frame1", -1, 120, 880, 255, 255, "1", kDefault, kBlack, A::Center, tk::kOpaque},
    {K::TextBox, "Text1", 0, "Frame1", -1, 480, 840, 2055, 285, "", kDefault, kBlack, A::Left, 0},
    {K::Label, "Label2", 1, "Frame1", -1, 120, 1240, 255, 255, "2", kDefault, kBlack, A::Center, tk::kOpaque},
    {K::TextBox, "Text1", 1, "Frame1", -1, 480, 1200, 2055, 285, "", kDefault, kBlack, A::Left, 0},
    {K::Label, "Label2", 2, "Frame1", -1, 120, 1640, 255, 255, "3", kDefault, kBlack, A::Center, tk::kOpaque},
    {K::TextBox, "Text1", 2, "Frame1", -1, 480, 1560, 2055, 285, "", kDefault, kBlack, A::Left, 0},
    {K::Label, "Label2", 3, "Frame1", -1, 120, 2000, 255, 255, "4", kDefault, kBlack, A::Center, tk::kOpaque},
    {K::TextBox, "Text1", 3, "Frame1", -1, 480, 1920, 2055, 285, "", kDefault, kBlack, A::Left, 0},
    {K::Label, "Label2", 4, "Frame1", -1, 120, 2360, 255, 255, "5", kDefault, kBlack, A::Center, tk::kOpaque},
    {K::TextBox, "Text1", 4, "Frame1", -1, 480, 2280, 2055, 285, "", kDefault, kBlack, A::Left, 0},
    {K::Label, "Label1", 1, "Frame1", -1, 2640, 600, 1695, 255, "Button Command", kDefault, kBlack, A::Left, tk::kOpaque},
    {K::TextBox, "Text2", 0, "Frame1", -1, 2640, 840, 2415, 285, "", kDefault, kBlack, A::Left, 0},
    {K::TextBox, "Text2", 1, "Frame1", -1, 2640, 1200, 2415, 285, "", kDefault, kBlack, A::Left, 0},
    {K::TextBox, "Text2", 2, "Frame1", -1, 2640, 1560, 2415, 285, "", kDefault, kBlack, A::Left, 0},
    {K::TextBox, "Text2", 3, "Frame1", -1, 2640, 1920, 2415, 285, "", kDefault, kBlack, A::Left, 0},
    {K::TextBox, "Text2", 4, "Frame1", -1, 2640, 2280, 2415, 285, "", kDefault, kBlack, A::Left, 0},
    {K::Label, "Label10", -1, nullptr, -1, 5400, 3480, 2895, 255, "When explored open CD in this directory:", kDefault, kBlack, A::Left, tk::kOpaque},
    {K::TextBox, "Text2", 5, nullptr, -1, 5400, 3720, 2895, 285, "\\directory\\directory\\", kDefault, kBlack, A::Left, 0},
    {K::CheckBox, "Check1", -1, nullptr, -1, 120, 4320, 3375, 375, "Flash buttons when the mouse is over them", kDefault, kBlack, A::Left, 0},
    {K::CheckBox, "Check3", -1, nullptr, -1, 120, 4080, 3495, 255, "Exit the program when any button is clicked", kDefault, kBlack, A::Left, tk::kTicked},
    {K::CommandButton, "Command3", -1, nullptr, -1, 5520, 4080, 1455, 375, "&Write INI File", kDefault, kBlack, A::Center, 0},
    {K::CommandButton, "Command4", -1, nullptr, -1, 7080, 4080, 1455, 375, "E&XIT", kDefault, kBlack, A::Center, 0},
    {K::VScrollBar, "VScroll1", 0, "Frame2", -1, 120, 840, 255, 855, nullptr, kDefault, kBlack, A::Left, 0},
    {K::VScrollBar, "VScroll1", 2, "Frame2", -1, 600, 840, 255, 855, nullptr, kDefault, kBlack, A::Left, 0},
    {K::VScrollBar, "VScroll1", 1, "Frame2", -1, 360, 840, 255, 855, nullptr, kDefault, kBlack, A::Left, 0},
    {K::CommandButton, "Command2", 1, "Frame2", -1, 1560, 1320, 1455, 375, "Use &Current Color", kDefault, kBlack, A::Center, 0},
    {K::CommandButton, "Command2", 0, "Frame2", -1, 1560, 600, 1455, 375, "&Use Current Color", kDefault, kBlack, A::Center, 0},
    {K::MultiLineTextBox, "Text3", -1, "Frame3", -1, 120, 240, 4935, 2055, nullptr, kArial8, kBlack, A::Left, 0},
    {K::CommandButton, "Command1", -1, "Frame3", -1, 3360, 2400, 1575, 255, "&Thanks, I'm Done", kDefault, kBlack, A::Center, 0},
    {K::CommandButton, "Command6", -1, nullptr, -1, 8280, 3720, 255, 255, "?", kDefault, kBlack, A::Center, 0},

    // The other widgets, back to front. Labels fill their background with
    // the window's colour, but for the sample's caption, which shows the
    // face beneath it.
    {K::Label, "Label8", -1, "Frame1", -1, 120, 300, 3375, 255, "Type button text and set link to program or file.", kDefault, kBlack, A::Left, tk::kOpaque},
    {K::Label, "Label1", 4, "Frame1", -1, 120, 600, 255, 255, "No.", kDefault, kBlack, A::Left, tk::kOpaque},
    {K::Label, "Label1", 0, "Frame1", -1, 480, 600, 1095, 255, "Button Text", kDefault, kBlack, A::Left, tk::kOpaque},
    {K::Label, "Label3", -1, "Frame1", -1, 4320, 600, 735, 255, "More Info", kLink, kBlue, A::Right, tk::kOpaque},
    {K::Label, "Label6", -1, "Frame2", -1, 120, 360, 975, 255, "Current Color", kDefault, kBlack, A::Left, tk::kOpaque},
    {K::Line, "Line3", -1, "Frame2", -1, 1080, 480, 120, 0, nullptr, kDefault, kBlack, A::Left, 0},
    {K::Line, "Line2", -1, "Frame2", -1, 1200, 720, 0, -240, nullptr, kDefault, kBlack, A::Left, 0},
    {K::Shape, "Shape1", 0, "Frame2", -1, 120, 720, 255, 135, nullptr, kDefault, kRed, A::Left, 0},
    {K::Shape, "Shape1", 1, "Frame2", -1, 360, 720, 255, 135, nullptr, kDefault, kGreen, A::Left, 0},
    {K::Shape, "Shape1", 2, "Frame2", -1, 600, 720, 255, 135, nullptr, kDefault, kBlue, A::Left, 0},
    {K::Shape, "Shape2", -1, "Frame2", -1, 1080, 720, 255, 975, nullptr, kDefault, kBlack, A::Left, tk::kBorder},
    {K::Label, "Label4", -1, "Frame2", -1, 1560, 360, 1455, 255, "Color of Button Text", kDefault, kBlack, A::Left, tk::kOpaque},
    {K::Label, "Label5", -1, "Frame2", -1, 1560, 1080, 1455, 255, "Color of Background", kDefault, kBlack, A::Left, tk::kOpaque},
    {K::Shape, "Shape3", 1, "Frame2", -1, 240, 1920, 2655, 1095, nullptr, kDefault, kWhite, A::Left, tk::kBorder},
    {K::Image, "SPic", 0, "Frame2", -1, 345, 2280, 2445, 255, nullptr, kDefault, kBlack, A::Left, tk::kStretch},
    {K::Label, "Label7", -1, "Frame2", -1, 345, 2280, 2415, 255, "Button Text", kArial9, kRed, A::Center, 0},
    {K::Label, "Label9", -1, "Frame2", -1, 240, 2760, 855, 255, "Sample", kDefault, kBlack, A::Center, tk::kBorder | tk::kOpaque | tk::kSystemColors},
};

tk::FormStyle WindowStyle() {
    tk::FormStyle style;
    style.frame = tk::Frame::Sizable;
    style.caption = "Velmora INI Programmer";
    style.bounds = tk::Rect{1155, 1020, 8670, 4695};
    style.clientArea = true;
    style.buttonFace = true;
    return style;
}

}  // namespace

Form1::Form1()
    : tk::Form(WindowStyle()),
      layout_(*this, kDesign, std::size(kDesign)),
      Frame1(layout_.Get<tk::FrameBox>("Frame1")),
      Frame2(layout_.Get<tk::FrameBox>("Frame2")),
      Frame3(layout_.Get<tk::FrameBox>("Frame3")),
      Text1{},
      Text2{},
      Check1(layout_.Get<tk::CheckBox>("Check1")),
      Check3(layout_.Get<tk::CheckBox>("Check3")),
      Command3(layout_.Get<tk::CommandButton>("Command3")),
      Command4(layout_.Get<tk::CommandButton>("Command4")),
      VScroll1{},
      Command2{},
      Text3(layout_.Get<tk::TextBox>("Text3")),
      Command1(layout_.Get<tk::CommandButton>("Command1")),
      Command6(layout_.Get<tk::CommandButton>("Command6")),
      Label3(layout_.Get<tk::Label>("Label3")),
      Label7(layout_.Get<tk::Label>("Label7")),
      Shape1{},
      Shape2(layout_.Get<tk::Shape>("Shape2")),
      Shape3{},
      SPic{} {
    for (int i = 0; i < 5; ++i) Text1[i] = &layout_.Get<tk::TextBox>("Text1", i);
    for (int i = 0; i < 6; ++i) Text2[i] = &layout_.Get<tk::TextBox>("Text2", i);
    for (int i = 0; i < 3; ++i) {
        VScroll1[i] = &layout_.Get<tk::VScrollBar>("VScroll1", i);
        Shape1[i] = &layout_.Get<tk::Shape>("Shape1", i);
    }
    for (int i = 0; i < 2; ++i) Command2[i] = &layout_.Get<tk::CommandButton>("Command2", i);
    Shape3[1] = &layout_.Get<tk::Shape>("Shape3", 1);
    SPic[0] = &layout_.Get<tk::Image>("SPic", 0);

    Text3.SetText(kHelpText);
    // The menu's own normal button face, drawn by the menu's code at the
    // image's size on this screen: 163 x 17 pixels at 15 twips a pixel, on a
    // finer screen larger, as sharp as the menu draws it there and in
    // proportion with its caption. The image stretches it to its size, which
    // the picture already has.
    SPic[0]->SetPicture(tk::MakePicture(disc::DrawButtonFace(
        disc::FaceLook::Normal, tk::PixelsX(SPic[0]->Width()), tk::PixelsY(SPic[0]->Height()))));

    // Each bar: -255 at the top to 0 at the bottom, arrows by 5, the trough by 10.
    for (int i = 0; i < 3; ++i) {
        VScroll1[i]->SetRange(-255, 0);
        VScroll1[i]->SetSteps(5, 10);
        VScroll1[i]->Change = [this, i] { VScroll1_Change(i); };
    }
    for (int i = 0; i < 2; ++i) Command2[i]->Click = [this, i] { Command2_Click(i); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Command6.Click = [this] { Command6_Click(); };
    Label3.Click = [this] { Label3_Click(); };
}

}  // namespace editor
