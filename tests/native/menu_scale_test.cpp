// The menu on screens of every scale: the window, the faces, the tab and the
// bar keep the share of the window that they have at 96 pixels an inch, the
// captions lie on their faces, and the window at rest ends at the screen's
// right edge.
#include <cmath>
#include <string>

#include "disc/pictures.h"
#include "tests/common/rows.h"
#include "tests/native/menu_fixture.h"
#include "toolkit/screen.h"

namespace testing_menu {
namespace {

// A widget's box in pixels, as the window shows it.
struct Box {
    int left, top, width, height;
};

Box BoxOf(const tk::Widget& w) {
    const tk::Rect r = w.FormBounds();
    return Box{tk::PixelsX(r.left), tk::PixelsY(r.top), tk::PixelsX(r.width), tk::PixelsY(r.height)};
}

// What each element is at 96 pixels an inch (15 twips a pixel), against the
// window's 190 x 206 pixels.
struct Element {
    const char* name;
    Box at96;
    std::function<const tk::Image&(menu::Form1&)> image;
};

const Element kElements[] = {
    {"face 0", {16, 84, 163, 17}, [](menu::Form1& f) -> const tk::Image& { return *f.Image1[0]; }},
    {"face 2", {16, 132, 163, 17}, [](menu::Form1& f) -> const tk::Image& { return *f.Image1[2]; }},
    {"face 4", {16, 180, 163, 17}, [](menu::Form1& f) -> const tk::Image& { return *f.Image1[4]; }},
    {"browse tab", {3, 84, 9, 17}, [](menu::Form1& f) -> const tk::Image& { return *f.Image2[0]; }},
    {"exit bar", {3, 113, 9, 81}, [](menu::Form1& f) -> const tk::Image& { return f.Image3; }},
};

struct Scale {
    const char* name;
    double twipsPerPixel;
    int width, height;  // the window, pixels
};

const Scale kScales[] = {
    {"96 dpi", 15, 190, 206},
    {"120 dpi", 12, 238, 258},
    {"144 dpi", 10, 285, 309},
    {"168 dpi", 1440.0 / 168, 332, 360},
    {"192 dpi", 7.5, 380, 412},
};

using MenuScaleTest = MenuTest;

class ScaleTest : public MenuScaleTest, public testing::WithParamInterface<Scale> {};

TEST_P(ScaleTest, EveryElementKeepsItsShareOfTheWindowAndRestsOnTheScreen) {
    const Scale& s = GetParam();
    world().twipsPerPixelX = world().twipsPerPixelY = s.twipsPerPixel;
    AddTitles();
    StartAndRest();
    menu::Form1& f = form();

    const sim::Placement window = sim::WindowOf(f);
    EXPECT_EQ(window.cx, s.width);
    EXPECT_EQ(window.cy, s.height);
    EXPECT_EQ(window.x + window.cx, 1024) << "at rest, the window ends at the screen's edge";
    EXPECT_EQ(window.y, 0);

    const double kx = window.cx / 190.0, ky = window.cy / 206.0;
    for (const Element& e : kElements) {
        SCOPED_TRACE(e.name);
        const Box b = BoxOf(e.image(f));
        ASSERT_NE(e.image(f).Picture(), nullptr);
        EXPECT_EQ(e.image(f).Picture()->Width(), b.width);
        EXPECT_EQ(e.image(f).Picture()->Height(), b.height);
        EXPECT_NEAR(b.width, e.at96.width * kx, 1);
        EXPECT_NEAR(b.height, e.at96.height * ky, 1);
        EXPECT_NEAR(b.left, e.at96.left * kx, 1);
        EXPECT_NEAR(b.top, e.at96.top * ky, 1);
    }

    // Every state of an element is drawn at one size: switching states
    // moves nothing.
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(f.SPic[k]->Picture()->Width(), f.SPic[0]->Picture()->Width());
        EXPECT_EQ(f.SPic[k]->Picture()->Height(), f.SPic[0]->Picture()->Height());
    }
    for (int k = 1; k < 3; ++k) {
        EXPECT_EQ(f.Image4[k]->Picture()->Width(), f.Image4[0]->Picture()->Width());
        EXPECT_EQ(f.Image4[k]->Picture()->Height(), f.Image4[0]->Picture()->Height());
    }
    for (int k = 2; k <= 3; ++k) {
        EXPECT_EQ(f.Image2[k]->Picture()->Width(), f.Image2[1]->Picture()->Width());
        EXPECT_EQ(f.Image2[k]->Picture()->Height(), f.Image2[1]->Picture()->Height());
    }

    // The captions lie on their faces, the tab and the bar beside them.
    const Box tab = BoxOf(*f.Image2[0]), bar = BoxOf(f.Image3);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("caption " + std::to_string(i));
        const Box face = BoxOf(*f.Image1[i]), caption = BoxOf(*f.Label1[i]);
        EXPECT_GE(caption.left, face.left);
        EXPECT_LE(caption.left + caption.width, face.left + face.width);
        EXPECT_GE(caption.top, face.top);
        EXPECT_LE(caption.top + caption.height, face.top + face.height);
        EXPECT_LT(tab.left + tab.width, face.left);
        EXPECT_LT(bar.left + bar.width, face.left);
        if (i > 0) {
            const Box above = BoxOf(*f.Image1[i - 1]);
            EXPECT_LT(above.top + above.height, face.top) << "the faces overlap";
        }
    }
    EXPECT_LT(tab.top + tab.height, bar.top);
    EXPECT_LE(bar.top + bar.height, window.cy);
}

INSTANTIATE_TEST_SUITE_P(Rows, ScaleTest, testing::ValuesIn(kScales), testing_rows::ByName());

// At 15 twips a pixel the menu's face is the design itself, pixel for
// pixel: nothing of the menu at 96 pixels an inch changes with the scaling.
TEST_F(MenuScaleTest, AtFifteenTwipsAPixelTheFaceIsTheDesignItself) {
    const tk::Bitmap design = disc::DrawButtonFace(disc::FaceLook::Normal);
    ASSERT_TRUE(Start());
    const tk::PictureRef& face = form().SPic[0]->Picture();
    ASSERT_EQ(face->Width(), design.width);
    ASSERT_EQ(face->Height(), design.height);
    for (int y = 0; y < design.height; ++y)
        for (int x = 0; x < design.width; ++x) ASSERT_EQ(face->Pixel(x, y), design.At(x, y));
}

}  // namespace
}  // namespace testing_menu
