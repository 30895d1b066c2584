// Shared set-up for the menu scenarios: a fresh simulated world with the menu
// in D:\menu on a 1024-pixel screen, and small BMP files made on the spot.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "menu/form1.h"
#include "tests/common/bmp.h"
#include "toolkit/sim/sim.h"

namespace testing_menu {

// A 24-bit BMP of one colour.
inline std::string Bmp(int w, int h, unsigned rgb = 0x336699) { return testbmp::SolidBmp(w, h, rgb); }

// The ways a title file on the disc can be unusable.
struct Broken {
    const char* name;
    std::function<void(sim::World&, const std::string&)> put;
};

inline std::vector<Broken> BrokenFiles() {
    return {
        {"missing", [](sim::World& w, const std::string& p) { w.Remove(p); }},
        {"empty", [](sim::World& w, const std::string& p) { w.AddFile(p, ""); }},
        {"truncated", [](sim::World& w, const std::string& p) { w.AddFile(p, Bmp(8, 4).substr(0, 30)); }},
        {"garbage after BM",
         [](sim::World& w, const std::string& p) { w.AddFile(p, "BM" + std::string(200, '\xff')); }},
        {"not a picture", [](sim::World& w, const std::string& p) { w.AddFile(p, "hello, world"); }},
        {"absurd size",
         [](sim::World& w, const std::string& p) {
             std::string b = Bmp(2, 2);
             b[18] = b[19] = b[20] = '\x7f';
             b[22] = b[23] = b[24] = '\x7f';
             w.AddFile(p, b);
         }},
        {"folder",
         [](sim::World& w, const std::string& p) {
             w.Remove(p);
             w.AddFolder(p);
         }},
        {"unreadable", [](sim::World& w, const std::string& p) { w.AddFile(p, Bmp(8, 4), sim::kUnreadable); }},
    };
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim::Reset();
        world().appPath = "D:\\menu";
        world().AddFolder("D:\\menu");
    }
    void TearDown() override {
        form_.reset();
        sim::Reset();
    }

    sim::World& world() { return sim::TheWorld(); }

    // Puts every title picture on the disc.
    void AddTitles() {
        const char* names[] = {"titlem.bmp", "title0.bmp", "title1.bmp", "title2.bmp",
                               "title3.bmp", "title4.bmp", "titlel.bmp", "titlex.bmp"};
        unsigned colour = 0x102030;
        for (const char* n : names) world().AddFile(std::string("D:\\menu\\") + n, Bmp(8, 4, colour += 0x111111));
    }

    menu::Form1& form() {
        if (!form_) form_.reset(new menu::Form1);
        return *form_;
    }

    bool Start() { return sim::Start(form()); }

    // Starts the menu and lets it slide in and preload.
    void StartAndRest() {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(sim::RunFor(30 * 13));
        ASSERT_TRUE(form().Image5.Visible());
    }

    // Pointer positions, client twips.
    static constexpr double kExitX = 100, kExitY = 2000;
    static double ButtonY(int i) { return 1260 + 360.0 * i + 100; }
    static constexpr double kButtonX = 1200;
    static constexpr double kTabX = 100, kTabY = 1300;
    static constexpr double kTitleX = 1000, kTitleY = 500;
    static constexpr double kBackX = 2760, kBackY = 30;
    // The 105-twip strip of background below button i.
    static double StripY(int i) { return 1260 + 360.0 * i + 255 + 50; }
    // The right-hand end of face i, which its caption does not cover.
    static constexpr double kFaceEndX = 2670;

    // Picture identity with the stored pictures.
    bool FaceShows(int i, int k) { return form().Image1[i]->Shows(form().SPic[k]->Picture()); }
    bool ExitShows(int k) { return form().Image3.Shows(form().Image4[k]->Picture()); }
    bool TabShows(int k) { return form().Image2[0]->Shows(form().Image2[k]->Picture()); }
    // Which stored face picture face i shows, or -1 for none of them.
    int FaceState(int i) {
        for (int k = 0; k < 4; ++k) {
            if (FaceShows(i, k)) return k;
        }
        return -1;
    }
    int ExitState() {
        for (int k = 0; k < 3; ++k) {
            if (ExitShows(k)) return k;
        }
        return -1;
    }

    // The calls recorded since the record held `from` entries, only those
    // with one of the names given (every call when none is given).
    std::vector<sim::Call> CallsSince(std::size_t from,
                                      std::initializer_list<const char*> names = {}) {
        std::vector<sim::Call> out;
        const std::vector<sim::Call>& all = world().calls;
        for (std::size_t i = from; i < all.size(); ++i) {
            bool wanted = names.size() == 0;
            for (const char* n : names) wanted = wanted || all[i].name == n;
            if (wanted) out.push_back(all[i]);
        }
        return out;
    }

    // The first text argument of each call (the path of a LoadPicture or
    // sndPlaySoundA).
    static std::vector<std::string> Paths(const std::vector<sim::Call>& calls) {
        std::vector<std::string> out;
        for (const sim::Call& c : calls) out.push_back(c.text.empty() ? "" : c.text[0]);
        return out;
    }

    // Runs the clock 30 ms at a time, one slide tick each, until the program
    // ends; the number of ticks it took, or -1 when it has not ended after
    // `limit` ticks.
    static int TicksUntilEnd(int limit = 100) {
        for (int ticks = 1; ticks <= limit; ++ticks) {
            if (!sim::RunFor(30)) return ticks;
        }
        return -1;
    }

    // The window handle as the shell calls record it.
    double HandleNumber() {
        return static_cast<double>(reinterpret_cast<std::uintptr_t>(form().Hwnd()));
    }

    std::unique_ptr<menu::Form1> form_;
};

}  // namespace testing_menu
