// The title display: SwitchTitle, ShowMainTitle and the preload sequence
// when the disc's title files are good, bad or missing.
#include <functional>

#include "tests/common/rows.h"
#include "tests/native/menu_fixture.h"

namespace testing_menu {
namespace {

using TitleTest = MenuTest;

const char* const kTitleFiles[] = {"titlem.bmp", "title0.bmp", "title1.bmp", "title2.bmp",
                                   "title3.bmp", "title4.bmp", "titlel.bmp", "titlex.bmp"};

TEST_F(TitleTest, SwitchReadsTheFileOnlyWhenTheKeyChangesSoundFirst) {
    AddTitles();
    // This replaces the title2.bmp from AddTitles with a size and colour of its own, so the pixel
    // read later proves which file was loaded.
    world().AddFile("D:\\menu\\title2.bmp", Bmp(3, 7, 0x12AB34));
    StartAndRest();
    menu::Form1& f = form();
    // Holding the reference lets the test compare the picture itself, not just its contents, after
    // the call that should change nothing.
    const tk::PictureRef main = f.Image5.Picture();
    ASSERT_NE(main, nullptr);

    // The key already names the main title: no sound, no read, no change.
    std::size_t from = world().calls.size();
    ASSERT_TRUE(sim::Drive([&] { f.SwitchTitle("titlem.bmp", menu::TitleSound::Play); }));
    EXPECT_TRUE(CallsSince(from, {"LoadPicture", "sndPlaySoundA"}).empty());
    EXPECT_EQ(f.Image5.Picture(), main);

    // A new title: option.wav starts before the file is read.
    from = world().calls.size();
    ASSERT_TRUE(sim::Drive([&] { f.SwitchTitle("title2.bmp", menu::TitleSound::Play); }));
    auto made = CallsSince(from, {"LoadPicture", "sndPlaySoundA"});
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].name, "sndPlaySoundA");
    EXPECT_EQ(made[0].text[0], "D:\\menu\\option.wav");
    EXPECT_EQ(made[0].num[0], 1);
    EXPECT_EQ(made[1].name, "LoadPicture");
    EXPECT_EQ(made[1].text[0], "D:\\menu\\title2.bmp");
    // Image5.Tag is the key: it holds the full path of the title shown, although SwitchTitle is
    // given a bare file name.
    EXPECT_EQ(f.Image5.Tag, "D:\\menu\\title2.bmp");
    ASSERT_NE(f.Image5.Picture(), nullptr);
    // Pixel (2, 6) is the last one of a 3 by 7 picture, so the whole of it must have been read.
    EXPECT_EQ(f.Image5.Picture()->Pixel(2, 6), 0x12AB34u);
    // Any picture fills the title area.
    EXPECT_EQ(f.Image5.Width(), 2640);
    EXPECT_EQ(f.Image5.Height(), 1095);

    // Without sound the file is still read.
    from = world().calls.size();
    ASSERT_TRUE(sim::Drive([&] { f.SwitchTitle("titlex.bmp", menu::TitleSound::Silent); }));
    EXPECT_EQ(Paths(CallsSince(from, {"LoadPicture", "sndPlaySoundA"})),
              std::vector<std::string>{"D:\\menu\\titlex.bmp"});
    EXPECT_EQ(f.Image5.Tag, "D:\\menu\\titlex.bmp");
}

class UnusableTitleTest : public TitleTest, public testing::WithParamInterface<Broken> {};

TEST_P(UnusableTitleTest, SwitchToItKeepsTitleAndKeyButTheSoundHasPlayed) {
    const Broken& b = GetParam();
    AddTitles();
    // The broken file takes the place of the good title3.bmp, while the main title stays usable
    // and is on show when the switch is tried.
    b.put(world(), "D:\\menu\\title3.bmp");
    StartAndRest();
    menu::Form1& f = form();
    const tk::PictureRef before = f.Image5.Picture();
    ASSERT_NE(before, nullptr);

    // Each try plays the sound and reads again: the next pointer move
    // over the same button tries once more.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const std::size_t from = world().calls.size();
        ASSERT_TRUE(sim::Drive([&] { f.SwitchTitle("title3.bmp", menu::TitleSound::Play); }));
        const std::vector<std::string> expected = {"D:\\menu\\option.wav",
                                                   "D:\\menu\\title3.bmp"};
        EXPECT_EQ(Paths(CallsSince(from, {"LoadPicture", "sndPlaySoundA"})), expected);
        EXPECT_EQ(f.Image5.Picture(), before);
        // The key must stay with the title still on show. If it took the failed path, the second
        // attempt would find its key already set and neither play nor read.
        EXPECT_EQ(f.Image5.Tag, "D:\\menu\\titlem.bmp");
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, UnusableTitleTest, testing::ValuesIn(BrokenFiles()),
                         testing_rows::ByName());

TEST_F(TitleTest, TenThousandSwitchesReadEveryTimeAndKeepNoPictureBehind) {
    AddTitles();
    StartAndRest();
    menu::Form1& f = form();
    // Both counts are taken after the preload, which makes loads of its own. One title is on show
    // now and one at the end, so the number of live pictures must come back to the same value.
    const long live = tk::LivePictures();
    const int loads = world().Count("LoadPicture");

    // Alternating two names makes the key differ on each call, so none is passed over. The last n
    // is 9999, which is odd, and that leaves title1.bmp on show.
    for (int n = 0; n < 10000; ++n)
        f.SwitchTitle(n % 2 ? "title1.bmp" : "title0.bmp", menu::TitleSound::Silent);

    EXPECT_EQ(tk::LivePictures(), live);
    EXPECT_EQ(world().Count("LoadPicture"), loads + 10000);
    EXPECT_EQ(f.Image5.Tag, "D:\\menu\\title1.bmp");
}

// One way for the title files to be unusable, applied to all eight names, or to seven when
// goodMain is set.
struct PreloadRow {
    Broken broken;
    bool goodMain;  // titlem.bmp alone is usable
};

std::vector<PreloadRow> PreloadRows() {
    std::vector<PreloadRow> cases;
    for (const Broken& b : BrokenFiles()) cases.push_back({b, false});
    // One kind of damage is enough here, since the row is about the main title loading while the
    // others fail.
    cases.push_back({BrokenFiles()[0], true});
    return cases;
}

class PreloadTest : public TitleTest, public testing::WithParamInterface<PreloadRow> {};

TEST_P(PreloadTest, EndsWithItsLastStepsWhateverTheTitleFilesAre) {
    const PreloadRow& c = GetParam();
    AddTitles();
    for (const char* name : kTitleFiles) {
        // Passing over the name leaves the good file that AddTitles put there.
        if (c.goodMain && std::string(name) == "titlem.bmp") continue;
        c.broken.put(world(), std::string("D:\\menu\\") + name);
    }
    ASSERT_TRUE(Start());
    // Timer2 stands at 30 after Start, so this gives it time for thirteen ticks.
    ASSERT_TRUE(sim::RunFor(30 * 13));
    menu::Form1& f = form();

    // Every file was tried, and the sequence reached its end.
    EXPECT_EQ(world().Count("LoadPicture"), 9);
    EXPECT_FALSE(f.Label2.Visible());
    EXPECT_TRUE(f.Image5.Visible());
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(f.Image1[i]->Shows(f.SPic[0]->Picture())) << i;
    // Straight after Start this image showed Image2[3], so the change to Image2[1] is a mark of
    // the finished sequence.
    EXPECT_TRUE(f.Image2[0]->Shows(f.Image2[1]->Picture()));
    EXPECT_EQ(f.Timer1.Interval(), 300);
    EXPECT_EQ(f.Timer2.Interval(), 0);
    if (c.goodMain) {
        EXPECT_NE(f.Image5.Picture(), nullptr);
        EXPECT_EQ(f.Image5.Tag, "D:\\menu\\titlem.bmp");
    } else {
        EXPECT_EQ(f.Image5.Picture(), nullptr);
        // A load that failed never becomes the key. With the Tag empty, a later switch to
        // titlem.bmp is not taken for one already shown.
        EXPECT_EQ(f.Image5.Tag, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PreloadTest, testing::ValuesIn(PreloadRows()),
                         [](const testing::TestParamInfo<PreloadRow>& info) {
                             // The suffix is needed because the first kind of damage appears in
                             // two rows, and GoogleTest requires the names within a suite to be
                             // unique.
                             return testing_rows::RowName(std::string(info.param.broken.name) +
                                                          (info.param.goodMain ? ", main title good" : ""));
                         });

TEST_F(TitleTest, ShowMainTitleLaterBringsTheMainTitleBackSilentlyWithoutAPreload) {
    AddTitles();
    StartAndRest();
    menu::Form1& f = form();
    ASSERT_TRUE(sim::Drive([&] { f.SwitchTitle("title1.bmp", menu::TitleSound::Play); }));
    // Any value but -2 would do here: it shows that ShowMainTitle sets ActBut back itself.
    f.ActBut = 1;

    std::size_t from = world().calls.size();
    ASSERT_TRUE(sim::Drive([&] { f.ShowMainTitle(); }));
    EXPECT_EQ(f.ActBut, -2);
    // The list holds the picture's path alone, so no sound was played on the way back.
    EXPECT_EQ(Paths(CallsSince(from, {"LoadPicture", "sndPlaySoundA"})),
              std::vector<std::string>{"D:\\menu\\titlem.bmp"});
    EXPECT_EQ(f.Image5.Tag, "D:\\menu\\titlem.bmp");

    // Again: the key names the main title already.
    f.ActBut = 3;
    from = world().calls.size();
    ASSERT_TRUE(sim::Drive([&] { f.ShowMainTitle(); }));
    // ActBut is reset even when the title needs no change, so the reset must not depend on a
    // picture being loaded.
    EXPECT_EQ(f.ActBut, -2);
    EXPECT_TRUE(CallsSince(from, {"LoadPicture", "sndPlaySoundA", "DoEvents"}).empty());
}

}  // namespace
}  // namespace testing_menu
