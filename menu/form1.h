// Brisola's one window: its widgets, its window-level values and its
// handlers. Each handler is a member named after the widget and event it
// serves (Timer2_Timer, Image3_Click, Label1_Click); the bodies live in one
// file per job: startup.cpp, slide.cpp, title.cpp, pointer.cpp, flash.cpp,
// idle.cpp, links.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/timer.h"
#include "toolkit/form.h"
#include "toolkit/widget.h"

namespace menu {

// Whether a switch of the title plays the option sound.
enum class TitleSound { Silent, Play };

class Form1 : public tk::Form {
public:
    Form1();

    // ---- widgets, bottom of the stacking order first ----
    tk::Image Image5;                          // title, stretched
    tk::Label Label2;                          // "Loading Images..."
    std::array<std::unique_ptr<tk::Image>, 4> Image2;   // 0 browse tab; 1..3 stored
    tk::Image Image3;                          // exit bar
    std::array<std::unique_ptr<tk::Image>, 5> Image1;   // button faces
    std::array<std::unique_ptr<tk::Label>, 5> Label1;   // button captions, above the faces
    std::array<std::unique_ptr<tk::Image>, 4> SPic;     // face pictures: normal, highlighted, pressed, lit
    std::array<std::unique_ptr<tk::Image>, 3> Image4;   // exit bar pictures: normal, highlighted, pressed
    tk::Timer Timer1;  // flash
    tk::Timer Timer2;  // slide
    tk::Timer Timer3;  // idle animation

    // ---- window-level values ----
    std::string DriveLoc;  // program folder with a trailing backslash
    int ActBut = -2;       // 0..4 a button, -1 the exit bar, -2 none
    long MovedO = 0;       // idle counter
    bool FlashIt = false;
    std::int16_t ExitIt = 0;  // -1 set, 0 not
    std::int16_t KillIt = 0;  // -1 once the exit sequence has run
    std::int16_t RedIn = 0, GreenIn = 0, BlueIn = 0;

    // Kept by the flash tick: -1 after a cream tick, 0 after a yellow one
    // (and before the first).
    std::int16_t BlinkPhase = 0;

    // Kept by the idle animation from one tick to the next.
    std::int16_t IdleMode = 0;    // 0 random buttons, 1 main title blink, 2 browse title blink
    std::int16_t IdleStep = 0;    // progress within the mode; the mode changes past 39
    std::int16_t IdleCur = 0;     // the button lit last, or in the blinks 1 while the title is blank
    std::int16_t IdlePrev = 0;    // the button lit before the latest pick
    std::int16_t IdleActive = 0;  // -1 once the animation has run since the last clean-up

    // ---- handlers ----
    void Load() override;          // start-up
    void Timer1_Timer();           // flash tick
    void Timer2_Timer();           // slide tick
    void Timer3_Timer();           // idle animation tick
    void Form_MouseMove();         // over the background
    void Image5_MouseMove();       // over the title
    void Label1_MouseMove(int index);
    void Label1_MouseDown(int index);
    void Label1_MouseUp(int index);
    void Image2_MouseMove(int index);  // the browse tab
    void Image3_MouseMove();
    void Image3_MouseDown();
    void Image3_Click();           // exit sequence
    void ExitSequence() { Image3_Click(); }
    void Label1_Click(int index);  // open a button's link
    void Image2_Click(int index);  // open the browse folder

    // ---- title display ----
    void SwitchTitle(const std::string& fileName, TitleSound sound);
    void ShowMainTitle();

private:
    void Preload();
    // Shows the picture of a title file in Image5 without touching the title
    // cache key; a file that cannot be loaded leaves Image5 as it was.
    void LoadTitle(const std::string& path);
    // A move over a button, the browse tab or the exit bar.
    void ElementMove(int element, const std::string& titleFile);

    // Kept by the slide tick from one tick to the next.
    float SlideX = 0;
    float SlideTarget = 0;
    // Each tick of a slide covers the remaining distance divided by this.
    static constexpr std::int16_t SlideDivisor = 2;
};

}  // namespace menu
