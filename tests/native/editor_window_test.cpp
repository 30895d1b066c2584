// The editor's window: start-up, the Tab key's round, the More Information
// panel, the hint and the exit.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/common/rows.h"
#include "tests/native/editor_fixture.h"

namespace testing_editor {
namespace {

using WindowTest = EditorTest;

struct StartUpRow {
    const char* name;
    tk::Version version;
    const char* appPath;
    const char* caption;
    const char* helpFile;
};
const StartUpRow kStartUpRows[] = {
    {"first release", {1, 0, 1}, "D:\\editor", "Velmora INI Programmer  (1.0.1)", "D:\\editor\\Brisola.hlp"},
    {"long version in a folder with a space", {2, 13, 407}, "C:\\a b", "Velmora INI Programmer  (2.13.407)",
     "C:\\a b\\Brisola.hlp"},
    {"drive root", {1, 0, 1}, "E:\\", "Velmora INI Programmer  (1.0.1)", "E:\\Brisola.hlp"},
};

class StartUpTest : public EditorTest, public testing::WithParamInterface<StartUpRow> {};

TEST_P(StartUpTest, SetsCaptionHelpFileAndShowsTheWindowWithFocusInTheFirstField) {
    const StartUpRow& c = GetParam();
    world().version = c.version;
    world().appPath = c.appPath;
    EXPECT_EQ(form().Caption(), "Velmora INI Programmer");
    EXPECT_FALSE(form().Visible());
    ASSERT_TRUE(Start());
    EXPECT_EQ(form().Caption(), c.caption);
    EXPECT_EQ(world().helpFile, c.helpFile);
    EXPECT_TRUE(form().Visible());
    EXPECT_EQ(form().ActiveControl(), form().Text1[0]);
    ASSERT_TRUE(sim::Press(form(), sim::Key::F1));
    ASSERT_EQ(world().Count("WinHelp"), 1);
    EXPECT_EQ(world().CallsNamed("WinHelp")[0].text[0], c.helpFile);
}

INSTANTIATE_TEST_SUITE_P(Rows, StartUpTest, testing::ValuesIn(kStartUpRows),
                         testing_rows::ByName());

TEST_F(WindowTest, ASecondInstanceEndsWithoutShowingOrReadingAnything) {
    world().prevInstance = true;
    world().AddFile("D:\\editor\\brisola.ini", File({"Intro"}));
    EXPECT_FALSE(Start());
    EXPECT_TRUE(world().ended);
    EXPECT_FALSE(form().Visible());
    EXPECT_EQ(world().Count("OpenInput"), 0);
    EXPECT_EQ(world().Count("SetHelpFile"), 0);
    EXPECT_EQ(world().Count("MsgBox"), 0);
}

TEST_F(WindowTest, TabGoesRoundTheFieldsInTheirOrderPassingOverTheHiddenPanel) {
    ASSERT_TRUE(Start());
    editor::Form1& f = form();
    std::vector<tk::Control*> round;
    for (int i = 0; i < 5; ++i) round.push_back(f.Text1[i]);
    for (int i = 0; i < 6; ++i) round.push_back(f.Text2[i]);
    const std::vector<tk::Control*> rest = {&f.Check1,     &f.Check3,     &f.Command3,
                                            &f.Command4,   f.VScroll1[0], f.VScroll1[2],
                                            f.VScroll1[1], f.Command2[1], f.Command2[0]};
    round.insert(round.end(), rest.begin(), rest.end());
    round.push_back(&f.Command6);

    // Forward twice round, from Text1(0).
    for (std::size_t step = 1; step <= 2 * round.size(); ++step) {
        ASSERT_TRUE(sim::Press(f, sim::Key::Tab));
        EXPECT_EQ(f.ActiveControl(), round[step % round.size()]) << "after Tab " << step;
    }
    ASSERT_TRUE(sim::Press(f, sim::Key::ShiftTab));
    EXPECT_EQ(f.ActiveControl(), &f.Command6);

    // With the panel shown, its two controls come before Command6.
    const tk::Rect thanks = f.Command1.FormBounds();
    EXPECT_NE(f.HitTest(thanks.left + 10, thanks.top + 10), &f.Command1);  // hidden
    f.Label3_Click();
    f.Command2[0]->SetFocus();
    ASSERT_TRUE(sim::Press(f, sim::Key::Tab));
    EXPECT_EQ(f.ActiveControl(), &f.Text3);
    ASSERT_TRUE(sim::Press(f, sim::Key::Tab));
    EXPECT_EQ(f.ActiveControl(), &f.Command1);
    ASSERT_TRUE(sim::Press(f, sim::Key::Tab));
    EXPECT_EQ(f.ActiveControl(), &f.Command6);
}

TEST_F(WindowTest, AccessKeysPressTheirButtonsAndEnterOrEscapePressNothing) {
    ASSERT_TRUE(Start());
    editor::Form1& f = form();
    for (tk::Control* c : std::vector<tk::Control*>{&f.Command3, &f.Command4, &f.Command6}) {
        c->SetFocus();
        ASSERT_TRUE(sim::Press(f, sim::Key::Enter));
        ASSERT_TRUE(sim::Press(f, sim::Key::Escape));
    }
    EXPECT_EQ(world().Count("MsgBox"), 0);
    EXPECT_FALSE(world().ended);

    // "&Thanks, I'm Done" answers only while its panel is shown.
    EXPECT_EQ(f.ControlForKey('T'), nullptr);
    f.Label3_Click();
    ASSERT_TRUE(sim::AccessKey(f, 't'));
    EXPECT_FALSE(f.Frame3.Visible());

    EXPECT_EQ(f.ControlForKey('W'), &f.Command3);
    EXPECT_EQ(f.ControlForKey('U'), f.Command2[0]);
    EXPECT_EQ(f.ControlForKey('C'), f.Command2[1]);
    EXPECT_FALSE(sim::AccessKey(f, 'x'));  // E&XIT
    EXPECT_TRUE(world().ended);
}

TEST_F(WindowTest, MoreInfoCoversTheButtonFieldsAndThanksBringsThemBackUnchanged) {
    world().AddFile("D:\\editor\\brisola.ini", File({"Intro", "\\intro.exe", "Two"}));
    ASSERT_TRUE(Start());
    editor::Form1& f = form();
    ASSERT_TRUE(sim::Type(f, "duction"));
    const Fields before = Fields::Of(f);
    EXPECT_EQ(before.text1[0], "Introduction");

    const tk::Rect field = f.Text1[2]->FormBounds();
    const double fx = field.left + 10, fy = field.top + 10;
    EXPECT_EQ(f.HitTest(fx, fy), f.Text1[2]);
    EXPECT_EQ(f.Frame3.Top(), 7680);

    // "More Info", clicked where it stands.
    const tk::Rect more = f.Label3.FormBounds();
    ASSERT_TRUE(sim::Click(f, more.left + more.width - 50, more.top + 50));
    EXPECT_TRUE(f.Frame3.Visible());
    EXPECT_EQ(f.Frame3.Left(), 120);
    EXPECT_EQ(f.Frame3.Top(), 120);
    EXPECT_TRUE(f.Text3.Shown());
    EXPECT_EQ(f.HitTest(fx, fy), &f.Text3);
    EXPECT_EQ(f.Text3.FormBounds().left, 240);
    EXPECT_EQ(f.Text3.FormBounds().top, 360);

    ASSERT_TRUE(sim::ClickOn(f.Command1));
    EXPECT_FALSE(f.Frame3.Visible());
    EXPECT_FALSE(f.Text3.Shown());
    EXPECT_EQ(f.Frame3.Top(), 120);  // hidden where it was shown
    EXPECT_EQ(f.HitTest(fx, fy), f.Text1[2]);
    EXPECT_EQ(Fields::Of(f), before);
}

// Every label of the window is the platform's own but the sample's
// caption, which shows the face picture beneath its letters.
TEST_F(WindowTest, EveryLabelButTheSamplesCaptionIsNative) {
    int labels = 0;
    for (const tk::Layout::Entry& e : form().Design().Entries()) {
        const tk::Label* label = e.widget->AsLabel();
        if (!label) continue;
        ++labels;
        EXPECT_EQ(label->Windowed(), e.name != "Label7") << e.name << "(" << e.index << ")";
    }
    EXPECT_EQ(labels, 16);
    EXPECT_TRUE(form().Label7.Style().transparent);
}

TEST_F(WindowTest, TheHelpTextHas28LinesEachEndedByCrLf) {
    const std::string text = form().Text3.Text();
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "a line without CR LF at " << at;
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 28);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 28);
    EXPECT_EQ(lines[0], "The link can be to a file, program, directory or internet site as ");
    EXPECT_EQ(lines[3], "File: " + std::string(47, '='));
    EXPECT_EQ(lines[6], "Program: " + std::string(43, '='));
    EXPECT_EQ(lines[9], "Directory: " + std::string(42, '='));
    EXPECT_EQ(lines[12], "Internet Site: " + std::string(40, '='));
    EXPECT_EQ(lines[10], "\"\\directory\\directory\\\", or \"C:\\windows\\\", even \"C:\\windows\"");
    EXPECT_EQ(lines[15].size(), 63u);
    EXPECT_EQ(lines[24], "Please see Readme.txt for complete information and instructions on the use "
                         "of this software.");
    for (int empty : {2, 5, 8, 11, 14, 17, 19, 21, 23, 25}) EXPECT_EQ(lines[empty], "") << empty + 1;
    EXPECT_EQ(lines[13].front(), '"');
    EXPECT_NE(lines[27].find("example.com"), std::string::npos);
}

TEST_F(WindowTest, TheHintNamesTheBrowseFolderBox) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(sim::ClickOn(form().Command6));
    ASSERT_EQ(world().Count("MsgBox"), 1);
    const sim::Call box = world().CallsNamed("MsgBox")[0];
    EXPECT_EQ(box.text[0],
              "Please leave the Box blank if your want the CD to be opened in the Root Directory.");
    EXPECT_EQ(box.text[1], "Corvanta");
    EXPECT_EQ(box.num[0], 64);  // information icon, OK
    EXPECT_FALSE(world().ended);
}

TEST_F(WindowTest, ExitEndsWithoutWritingAnything) {
    world().AddFile("D:\\editor\\brisola.ini", File({"Intro"}));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(sim::Type(form(), " changed"));
    EXPECT_FALSE(sim::ClickOn(form().Command4));
    EXPECT_TRUE(world().ended);
    EXPECT_EQ(world().Count("WriteFile"), 0);
    EXPECT_EQ(*world().FileBytes("D:\\editor\\brisola.ini"), File({"Intro"}));
}

}  // namespace
}  // namespace testing_editor
