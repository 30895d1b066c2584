// Form1's design: where each widget stands, which ones are hidden holders of
// the stored pictures, and what the pointer reaches over a button.
#include "tests/native/menu_fixture.h"

namespace testing_menu {
namespace {

using LayoutTest = MenuTest;

// Uses EXPECT throughout, so one wrong edge does not hide the others, and the trace names the
// widget in each failure. Exact comparison of doubles is sound here because the rows hold whole
// numbers of twips.
void ExpectAt(const tk::Widget& w, double left, double top, double width, double height,
              bool visible, const std::string& name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(w.Left(), left);
    EXPECT_EQ(w.Top(), top);
    EXPECT_EQ(w.Width(), width);
    EXPECT_EQ(w.Height(), height);
    EXPECT_EQ(w.Visible(), visible);
}

TEST_F(LayoutTest, EveryWidgetAtItsPlaceAndSizeAfterStartUp) {
    ASSERT_TRUE(Start());
    menu::Form1& f = form();
    ExpectAt(f.Image5, 40, 60, 2640, 1095, false, "Image5");
    ExpectAt(f.Label2, 200, 480, 2320, 255, false, "Label2");
    EXPECT_EQ(f.Label2.Caption(), "Loading Images...");
    ExpectAt(*f.Image2[0], 45, 1260, 135, 255, true, "Image2(0)");
    ExpectAt(f.Image3, 45, 1695, 135, 1215, true, "Image3");
    for (int i = 0; i < 5; ++i) {
        // Faces stand 360 twips apart and are 255 high, so 105 twips of background lie between
        // them; face 4 starts at 1260 + 1440 = 2700. Each caption shares its face's corner but is
        // 30 twips narrower.
        ExpectAt(*f.Image1[i], 240, 1260 + 360.0 * i, 2445, 255, true, "Image1(" + std::to_string(i) + ")");
        ExpectAt(*f.Label1[i], 240, 1260 + 360.0 * i, 2415, 255, true, "Label1(" + std::to_string(i) + ")");
        EXPECT_EQ(f.Label1[i]->Style().fontName, std::string("Arial"));
        EXPECT_EQ(f.Label1[i]->Style().fontPoints, 9);
        EXPECT_FALSE(f.Label1[i]->Windowed()) << "painted over the face";
    }
    EXPECT_FALSE(f.Label2.Windowed()) << "painted, as the whole window is";
    for (int k = 0; k < 4; ++k) ExpectAt(*f.SPic[k], 3120, 120 + 240.0 * k, 2445, 255, false, "SPic");
    for (int k = 0; k < 3; ++k) ExpectAt(*f.Image4[k], 4440 + 240.0 * k, 1200, 135, 1215, false, "Image4");
    // Element 0 is the visible tab checked above, so the holders start at 1 and stand at 5160,
    // 5280 and 5400.
    for (int k = 1; k <= 3; ++k) ExpectAt(*f.Image2[k], 5160 + 120.0 * (k - 1), 1200, 135, 255, false, "Image2");
}

// Start is deliberately absent: form() builds the form on first use, and the values must be read
// before the start-up changes them.
TEST_F(LayoutTest, DesignColoursBeforeTheStartUpReplacesThem) {
    EXPECT_EQ(form().BackColor(), tk::MakeColor(255, 255, 255));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(form().Label1[i]->ForeColor(), tk::MakeColor(0, 0, 255));
        EXPECT_EQ(form().Label1[i]->Caption(), "B" + std::to_string(i));
    }
}

TEST_F(LayoutTest, CaptionsLieAboveTheFacesAndOnlyTheFacesRightStripIsUncovered) {
    ASSERT_TRUE(Start());
    menu::Form1& f = form();
    for (int i = 0; i < 5; ++i) {
        // The caption spans 240 to 2655 and the face 240 to 2685, so 2650 still meets the caption,
        // 2660 only the face, and 2690 neither.
        const double y = ButtonY(i);
        EXPECT_EQ(f.HitTest(250, y), f.Label1[i].get()) << i;
        EXPECT_EQ(f.HitTest(2650, y), f.Label1[i].get()) << i;
        EXPECT_EQ(f.HitTest(2660, y), f.Image1[i].get()) << "the 30-twip strip, button " << i;
        EXPECT_EQ(f.HitTest(2690, y), nullptr) << "beside the face, button " << i;
    }
    // A click on that strip opens nothing; the face has no handler.
    ASSERT_TRUE(sim::Click(f, 2670, ButtonY(2)));
    EXPECT_EQ(world().Count("ShellExecuteA"), 0);
    EXPECT_EQ(world().Count("sndPlaySoundA"), 1);  // enter.wav only
    // The hidden holders take no pointer events where they lie.
    EXPECT_EQ(f.HitTest(3200, 200), nullptr);
}

}  // namespace
}  // namespace testing_menu
