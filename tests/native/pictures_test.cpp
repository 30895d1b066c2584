// Pixel checks of the ten stored pictures against their colour rules.
#include "menu/pictures.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using menu::ExitLook;
using menu::FaceLook;
using menu::TabLook;
using tk::Bitmap;
using tk::Color;

constexpr Color kBlack = 0x000000;
constexpr Color kBlue = 0x0000FF;

::testing::AssertionResult PixelIs(const Bitmap& bmp, int x, int y, Color want) {
    Color got = bmp.At(x, y);
    if (got == want) return ::testing::AssertionSuccess();
    char text[64];
    std::snprintf(text, sizeof text, "(%d,%d) is #%06X, want #%06X", x, y, got, want);
    return ::testing::AssertionFailure() << text;
}

int Luma(Color c) { return tk::RedOf(c) + tk::GreenOf(c) + tk::BlueOf(c); }

const FaceLook kFaceLooks[] = {FaceLook::Normal, FaceLook::Highlighted, FaceLook::Pressed,
                               FaceLook::Lit};

// ---- Button faces ----------------------------------------------------------

TEST(ButtonFace, BlackExactlyOnOutlineAndSeparators) {
    for (FaceLook look : kFaceLooks) {
        SCOPED_TRACE(static_cast<int>(look));
        Bitmap bmp = menu::DrawButtonFace(look);
        ASSERT_EQ(bmp.width, 163);
        ASSERT_EQ(bmp.height, 17);
        for (int y = 0; y < 17; ++y) {
            for (int x = 0; x < 163; ++x) {
                bool line = y == 0 || y == 16 || x == 0 || x == 162 || x == 9 || x == 153;
                if (line)
                    EXPECT_TRUE(PixelIs(bmp, x, y, kBlack));
                else
                    EXPECT_NE(bmp.At(x, y), kBlack) << "unpainted at " << x << "," << y;
            }
        }
    }
}

TEST(ButtonFace, RightCapMirrorsLeftCap) {
    for (FaceLook look : kFaceLooks) {
        SCOPED_TRACE(static_cast<int>(look));
        Bitmap bmp = menu::DrawButtonFace(look);
        for (int y = 1; y <= 15; ++y)
            for (int x = 1; x <= 8; ++x) EXPECT_TRUE(PixelIs(bmp, 162 - x, y, bmp.At(x, y)));
    }
}

// The flat looks: ring k shows its colour down column k and along rows k and
// 16 - k, on both caps.
TEST(ButtonFace, FlatCapRingsHaveListedColours) {
    struct Case {
        FaceLook look;
        Color rings[8];
    };
    const Case cases[] = {
        {FaceLook::Highlighted,
         {0x200000, 0x400000, 0x600000, 0x800000, 0x9F0000, 0xBF0000, 0xDF0000, 0xFF0000}},
        {FaceLook::Pressed,
         {0x002000, 0x004000, 0x006000, 0x008000, 0x009F00, 0x00BF00, 0x00DF00, 0x00FF00}},
        {FaceLook::Lit,
         {0x002000, 0x004000, 0x006000, 0x008000, 0x009800, 0x00B800, 0x00D800, 0x00F800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.look));
        Bitmap bmp = menu::DrawButtonFace(c.look);
        for (int k = 1; k <= 8; ++k) {
            Color want = c.rings[k - 1];
            for (int x : {k, 162 - k}) {
                EXPECT_TRUE(PixelIs(bmp, x, 8, want));           // middle row of column k
                EXPECT_TRUE(PixelIs(bmp, x, k, want));           // top of column k
                EXPECT_TRUE(PixelIs(bmp, x, 16 - k, want));      // bottom of column k
            }
            for (int x : {8, 154}) {
                EXPECT_TRUE(PixelIs(bmp, x, k, want));           // row k at the inner edge
                EXPECT_TRUE(PixelIs(bmp, x, 16 - k, want));
            }
        }
    }
}

TEST(ButtonFace, NormalCapRimHighlightAndLighterLowerHalf) {
    Bitmap bmp = menu::DrawButtonFace(FaceLook::Normal);
    for (int x : {1, 161}) {
        for (int y = 1; y <= 15; ++y) EXPECT_TRUE(PixelIs(bmp, x, y, 0x6F6860));
    }
    for (int x = 1; x <= 8; ++x) {
        EXPECT_TRUE(PixelIs(bmp, x, 1, 0x6F6860));
        EXPECT_TRUE(PixelIs(bmp, 162 - x, 1, 0x6F6860));
    }
    // The brightest shade covers rows 8 and 9 next to each separator.
    for (int x : {8, 154}) {
        EXPECT_TRUE(PixelIs(bmp, x, 8, 0xFFF8E0));
        EXPECT_TRUE(PixelIs(bmp, x, 9, 0xFFF8E0));
    }
    // Each horizontal ring run below the middle is lighter than its upper twin,
    // and the inner column brightens steadily towards the middle.
    for (int k = 1; k <= 7; ++k) {
        EXPECT_GT(Luma(bmp.At(8, 16 - k)), Luma(bmp.At(8, k))) << "ring " << k;
        EXPECT_LT(Luma(bmp.At(8, k)), Luma(bmp.At(8, k + 1))) << "row " << k;
    }
}

TEST(ButtonFace, TubeRowsRaisedAndSunken) {
    struct Case {
        FaceLook look;
        Color row1, rows8and9, row15;
        bool raised;
    };
    const Case cases[] = {
        {FaceLook::Normal, 0x6F686F, 0xFFF8FF, 0x808080, true},
        {FaceLook::Highlighted, 0x6F686F, 0xFFF8FF, 0x808080, true},
        {FaceLook::Lit, 0x6F686F, 0xFFF8FF, 0x808080, true},
        {FaceLook::Pressed, 0xF0F0F0, 0x505850, 0xDFD8DF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.look));
        Bitmap bmp = menu::DrawButtonFace(c.look);
        for (int x = 10; x <= 152; x += 2) {
            EXPECT_TRUE(PixelIs(bmp, x, 1, c.row1));
            EXPECT_TRUE(PixelIs(bmp, x, 8, c.rows8and9));
            EXPECT_TRUE(PixelIs(bmp, x, 9, c.rows8and9));
            EXPECT_TRUE(PixelIs(bmp, x, 15, c.row15));
        }
        for (int y = 1; y <= 15; ++y) {
            // One shade per row, alternate pixels a step apart.
            for (int x = 10; x <= 152; ++x) EXPECT_TRUE(PixelIs(bmp, x, y, bmp.At(10 + (x & 1), y)));
            EXPECT_NE(bmp.At(10, y), bmp.At(11, y)) << "row " << y;
            int step = Luma(bmp.At(10, y)) - Luma(bmp.At(11, y));
            EXPECT_GT(step, 0) << "row " << y;
            EXPECT_LE(step, 3 * 8) << "row " << y;
        }
        // Smooth ramp: towards the middle and away from it without reversals.
        for (int y = 1; y < 15; ++y) {
            if (y == 8) continue;
            int d = Luma(bmp.At(10, y + 1)) - Luma(bmp.At(10, y));
            bool towardsBright = (y < 8) == c.raised;
            EXPECT_TRUE(towardsBright ? d > 0 : d < 0) << "rows " << y << "-" << y + 1;
        }
    }
}

// ---- Browse tab ------------------------------------------------------------

TEST(BrowseTab, OutlineEdgesAndCentre) {
    struct Case {
        TabLook look;
        Color top, bottom, centre;
        bool wideCentre;  // a 2 x 2 block right of and below the middle pixel
    };
    const Case cases[] = {
        {TabLook::Yellow, 0x404000, 0x404000, 0xFFF800, false},
        {TabLook::Cream, 0x6F6860, 0x707060, 0xFFF8E0, true},
        {TabLook::Red, 0x6F0000, 0x700000, 0xFF0000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.look));
        Bitmap bmp = menu::DrawBrowseTab(c.look);
        ASSERT_EQ(bmp.width, 9);
        ASSERT_EQ(bmp.height, 17);
        for (int x = 0; x < 9; ++x) {
            EXPECT_TRUE(PixelIs(bmp, x, 0, kBlack));
            EXPECT_TRUE(PixelIs(bmp, x, 16, kBlack));
        }
        for (int y = 0; y < 17; ++y) {
            EXPECT_TRUE(PixelIs(bmp, 0, y, kBlack));
            EXPECT_TRUE(PixelIs(bmp, 8, y, kBlack));
        }
        for (int x = 1; x <= 7; ++x) {
            EXPECT_TRUE(PixelIs(bmp, x, 1, c.top));
            EXPECT_TRUE(PixelIs(bmp, x, 15, c.bottom));
        }
        EXPECT_TRUE(PixelIs(bmp, 4, 8, c.centre));
        EXPECT_EQ(bmp.At(5, 8) == c.centre, c.wideCentre);
        EXPECT_EQ(bmp.At(4, 9) == c.centre, c.wideCentre);
        EXPECT_EQ(bmp.At(5, 9) == c.centre, c.wideCentre);
        EXPECT_NE(bmp.At(3, 8), c.centre);
        EXPECT_NE(bmp.At(4, 7), c.centre);
        // Brightening towards the centre down the middle column and across row 8.
        for (int y = 1; y < 8; ++y) EXPECT_LT(Luma(bmp.At(4, y)), Luma(bmp.At(4, y + 1)));
        for (int y = c.wideCentre ? 9 : 8; y < 15; ++y)
            EXPECT_GT(Luma(bmp.At(4, y)), Luma(bmp.At(4, y + 1)));
        for (int x = 1; x < 4; ++x) EXPECT_LT(Luma(bmp.At(x, 8)), Luma(bmp.At(x + 1, 8)));
    }
}

TEST(BrowseTab, RedIsCreamWithOnlyItsRedKept) {
    Bitmap cream = menu::DrawBrowseTab(TabLook::Cream);
    Bitmap red = menu::DrawBrowseTab(TabLook::Red);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_TRUE(PixelIs(red, x, y, cream.At(x, y) & 0xFF0000));
}

// ---- Exit bar --------------------------------------------------------------

int ArrowWidth(int y) {
    static const int widths[7] = {1, 2, 3, 4, 3, 2, 1};
    return y >= 34 && y <= 40 ? widths[y - 34] : 0;
}

TEST(ExitBar, OutlineArrowheadAndTube) {
    struct Case {
        ExitLook look;
        Color tubeEnd, tubePeak;
    };
    const Case cases[] = {
        {ExitLook::Normal, 0x505850, 0xFFF8FF},
        {ExitLook::Highlighted, 0x505850, 0xFFF8FF},
        {ExitLook::Pressed, 0xB0B7B0, 0x000700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.look));
        Bitmap bmp = menu::DrawExitBar(c.look);
        ASSERT_EQ(bmp.width, 9);
        ASSERT_EQ(bmp.height, 81);
        for (int y = 0; y < 81; ++y) {
            for (int x = 0; x < 9; ++x) {
                if (y == 0 || y == 80 || x == 0 || x == 8) {
                    EXPECT_TRUE(PixelIs(bmp, x, y, kBlack));
                    continue;
                }
                bool arrow = x >= 2 && x < 2 + ArrowWidth(y);
                EXPECT_EQ(bmp.At(x, y) == kBlue, arrow) << "at " << x << "," << y;
                if (arrow) continue;
                if (y == 16 || y == 64) {
                    EXPECT_TRUE(PixelIs(bmp, x, y, c.tubeEnd));
                }
                if (y >= 38 && y <= 43) {
                    EXPECT_TRUE(PixelIs(bmp, x, y, c.tubePeak));
                }
            }
        }
        // The tube ramps evenly from each end to the plateau.
        bool brightens = Luma(c.tubePeak) > Luma(c.tubeEnd);
        for (int y = 16; y < 38; ++y) {
            int d = Luma(bmp.At(7, y + 1)) - Luma(bmp.At(7, y));
            EXPECT_TRUE(brightens ? d > 0 : d < 0) << "rows " << y << "-" << y + 1;
        }
        for (int y = 43; y < 64; ++y) {
            int d = Luma(bmp.At(7, y + 1)) - Luma(bmp.At(7, y));
            EXPECT_TRUE(brightens ? d < 0 : d > 0) << "rows " << y << "-" << y + 1;
        }
    }
}

TEST(ExitBar, CapsEdgesAndCentres) {
    struct Case {
        ExitLook look;
        int x, y;
        Color want;
    };
    const Case cases[] = {
        {ExitLook::Highlighted, 4, 1, 0x200000},  {ExitLook::Highlighted, 4, 15, 0x200000},
        {ExitLook::Highlighted, 1, 8, 0x200000},  {ExitLook::Highlighted, 4, 8, 0xFF0000},
        {ExitLook::Highlighted, 4, 65, 0x200000}, {ExitLook::Highlighted, 4, 79, 0x200000},
        {ExitLook::Highlighted, 4, 72, 0xFF0000}, {ExitLook::Pressed, 4, 2, 0x002800},
        {ExitLook::Pressed, 4, 14, 0x002800},     {ExitLook::Pressed, 1, 8, 0x002800},
        {ExitLook::Pressed, 4, 8, 0x00FF00},      {ExitLook::Pressed, 4, 66, 0x002800},
        {ExitLook::Pressed, 4, 78, 0x002800},     {ExitLook::Pressed, 4, 72, 0x00FF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.look));
        EXPECT_TRUE(PixelIs(menu::DrawExitBar(c.look), c.x, c.y, c.want));
    }
    // Pushed-in caps: the rows around the smaller pyramids stay black.
    Bitmap pressed = menu::DrawExitBar(ExitLook::Pressed);
    for (int y : {1, 15, 65, 79})
        for (int x = 0; x < 9; ++x) EXPECT_TRUE(PixelIs(pressed, x, y, kBlack));
    // Only the centre pixel of each pyramid is the brightest shade.
    for (ExitLook look : {ExitLook::Highlighted, ExitLook::Pressed}) {
        Bitmap bmp = menu::DrawExitBar(look);
        for (int top : {1, 65})
            for (int y = top; y < top + 15; ++y)
                for (int x = 1; x <= 7; ++x)
                    EXPECT_EQ(bmp.At(x, y) == bmp.At(4, top + 7), y == top + 7 && x == 4)
                        << "at " << x << "," << y;
    }
}

TEST(ExitBar, NormalCapsAreTheCreamCushion) {
    Bitmap bar = menu::DrawExitBar(ExitLook::Normal);
    Bitmap tab = menu::DrawBrowseTab(TabLook::Cream);
    for (int top : {1, 65})
        for (int y = 1; y <= 15; ++y)
            for (int x = 1; x <= 7; ++x) EXPECT_TRUE(PixelIs(bar, x, top + y - 1, tab.At(x, y)));
}

}  // namespace
