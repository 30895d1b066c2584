// Pointer routing of the toolkit's forms: the topmost visible widget takes
// an event, a press captures the pointer until its release, and a click
// needs a release over the widget that took the press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/form.h"
#include "toolkit/sim/sim.h"
#include "toolkit/widget.h"

namespace {

class PointerTest : public ::testing::Test {
protected:
    PointerTest()
        : form(tk::FormStyle{}),
          below(form, tk::Rect{0, 0, 100, 100}),
          above(form, tk::Rect{50, 50, 100, 100}),
          hidden(form, tk::Rect{0, 0, 200, 200}, tk::Visibility::Hidden) {
        Watch(below, "below");
        Watch(above, "above");
        Watch(hidden, "hidden");
        Watch(form, "form");
    }

    void Watch(tk::PointerHandlers& h, const std::string& name) {
        h.MouseMove = [this, name] { log += name + ".move "; };
        h.MouseDown = [this, name] { log += name + ".down "; };
        h.MouseUp = [this, name] { log += name + ".up "; };
        h.Click = [this, name] { log += name + ".click "; };
    }

    tk::Form form;
    tk::Image below, above, hidden;
    std::string log;
};

TEST_F(PointerTest, EventsGoToTheTopmostVisibleWidgetOrTheBackground) {
    form.PointerMove(10, 10);
    form.PointerMove(60, 60);   // both widgets: the later one lies above
    form.PointerMove(300, 300);
    EXPECT_EQ(log, "below.move above.move form.move ");
}

TEST_F(PointerTest, PressCapturesUntilReleaseAndClickNeedsReleaseInside) {
    struct Case {
        const char* name;
        double pressX, pressY, moveX, moveY, releaseX, releaseY;
        const char* expected;
    };
    const Case cases[] = {
        {"inside", 10, 10, 20, 20, 20, 20, "below.down below.move below.up below.click "},
        {"dragged out", 10, 10, 300, 300, 300, 300, "below.down below.move below.up "},
        {"onto another widget", 10, 10, 140, 140, 140, 140, "below.down below.move below.up "},
        {"background", 300, 300, 10, 10, 310, 310, "form.down form.move form.up form.click "},
        {"background onto a widget", 300, 300, 10, 10, 10, 10, "form.down form.move form.up "},
    };
    for (const Case& c : cases) {
        log.clear();
        form.PointerDown(c.pressX, c.pressY);
        form.PointerMove(c.moveX, c.moveY);
        form.PointerUp(c.releaseX, c.releaseY);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(PointerTest, EveryButtonPressesAndReleasesButOnlyTheLeftClicks) {
    using B = tk::MouseButton;
    struct Step {
        bool down;
        B button;
        double x, y;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* expected;
    };
    const Case cases[] = {
        {"right", {{true, B::Right, 10, 10}, {false, B::Right, 10, 10}}, "below.down below.up "},
        {"middle", {{true, B::Middle, 10, 10}, {false, B::Middle, 10, 10}}, "below.down below.up "},
        {"right on the background",
         {{true, B::Right, 300, 300}, {false, B::Right, 300, 300}},
         "form.down form.up "},
        {"right held, left pressed over another widget: both go to the first",
         {{true, B::Right, 10, 10}, {true, B::Left, 140, 140}, {false, B::Left, 20, 20},
          {false, B::Right, 20, 20}},
         "below.down below.down below.up below.click below.up "},
        {"left held while right comes and goes: the capture stays",
         {{true, B::Left, 10, 10}, {true, B::Right, 10, 10}, {false, B::Right, 10, 10},
          {false, B::Left, 20, 20}},
         "below.down below.down below.up below.up below.click "},
        {"a release of a button never pressed here", {{false, B::Middle, 10, 10}}, ""},
    };
    for (const Case& c : cases) {
        log.clear();
        for (const Step& s : c.steps) {
            if (s.down) {
                form.PointerDown(s.x, s.y, tk::PressKind::Single, s.button);
            } else {
                form.PointerUp(s.x, s.y, s.button);
            }
        }
        // Afterwards nothing holds the pointer: a move goes where it is.
        form.PointerMove(300, 300);
        EXPECT_EQ(log, std::string(c.expected) + "form.move ") << c.name;
    }
}

TEST_F(PointerTest, ALostReleaseDoesNotHoldThePointerForever) {
    form.PointerDown(10, 10);
    form.PointerDown(300, 300);  // the release of the first press never came
    form.PointerUp(300, 300);
    EXPECT_EQ(log, "below.down form.down form.up form.click ");
}

TEST_F(PointerTest, SecondPressOfADoubleClickGivesNoSecondClick) {
    form.PointerDown(10, 10);
    form.PointerUp(10, 10);
    form.PointerDown(10, 10, tk::PressKind::SecondOfDouble);
    form.PointerUp(10, 10);
    EXPECT_EQ(log, "below.down below.up below.click below.up ");
    log.clear();
    form.PointerDown(10, 10);  // and the next ordinary press clicks again
    form.PointerUp(10, 10);
    EXPECT_EQ(log, "below.down below.up below.click ");
}

TEST_F(PointerTest, PointerTakenAwayMidPressEndsTheCaptureWithoutAClick) {
    form.PointerDown(10, 10);
    form.CancelPointer();
    form.PointerMove(300, 300);
    form.PointerUp(10, 10);
    EXPECT_EQ(log, "below.down form.move ");
}

TEST_F(PointerTest, AHandlerMayHideTheWidgetItRunsFor) {
    below.Click = [this] {
        log += "below.click ";
        below.SetVisible(false);
    };
    below.MouseUp = [this] { below.SetVisible(false); };
    form.PointerDown(10, 10);
    form.PointerUp(10, 10);
    EXPECT_EQ(log, "below.down ") << "hidden by its release: no click";
    form.PointerMove(10, 10);
    EXPECT_EQ(log, "below.down form.move ");
}

}  // namespace
