// The disc checker on folders of real files: one good menu folder, then a
// table of broken ones, each broken in one way and expected to give exactly
// one finding (or none, where the folder is in fact sound).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "config/menu_config.h"
#include "tests/common/bmp.h"
#include "tools/check/check.h"

namespace {

namespace fs = std::filesystem;

void Put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Wav(unsigned tag = 1, unsigned samples = 64) {
    std::string b = "RIFF....WAVEfmt ";
    auto put = [&](unsigned v, int n) {
        for (int i = 0; i < n; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(16, 4);
    put(tag, 2);
    put(1, 2);       // mono
    put(8000, 4);    // samples a second
    put(8000, 4);    // bytes a second
    put(1, 2);       // bytes a sample
    put(8, 2);       // bits
    b += "data";
    put(samples, 4);
    b += std::string(samples, '\x80');
    const unsigned riff = static_cast<unsigned>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<char>((riff >> (8 * i)) & 0xFF);
    return b;
}

config::MenuConfig GoodConfig() {
    config::MenuConfig c;
    c.captions = {"Read me", "Guide", "Pictures", "Web", "Setup"};
    c.links = {"%readme.txt", "%docs\\guide.txt", "\\menu\\docs\\", "https://example.com/", "setup.exe"};
    c.browseFolder = "\\menu\\";
    c.flashIt = true;
    c.blueIn = 128;
    c.backRed = c.backGreen = c.backBlue = 224;
    return c;
}

// The twenty lines of a good file, to break one of them.
std::vector<std::string> GoodLines() {
    std::vector<std::string> lines;
    std::string text = config::FormatMenuConfig(GoodConfig()), line;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\r' && text[i + 1] == '\n') {
            lines.push_back(line);
            line.clear();
            ++i;
        } else {
            line += text[i];
        }
    }
    lines.resize(config::kLines);
    return lines;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

class CheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/velmora-check-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top_ = pattern;
        MakeGoodMenu(top_ / "menu");
    }
    void TearDown() override { fs::remove_all(top_); }

    static void MakeGoodMenu(const fs::path& m) {
        Put(m / "brisola.exe", "MZ");
        Put(m / "brisola.ini", Lines(GoodLines()));
        for (const char* t : {"titlem", "title0", "title1", "title2", "title3", "title4", "titlel", "titlex"})
            Put(m / (std::string(t) + ".bmp"), testbmp::SolidBmp(176, 73, 0x336699));
        Put(m / "back.bmp", testbmp::SolidBmp(190, 206, 0xEEEEEE));
        for (const char* s : {"enter", "option", "button", "exit"}) Put(m / (std::string(s) + ".wav"), Wav());
        Put(m / "readme.txt", "hello\r\n");
        Put(m / "docs" / "guide.txt", "guide\r\n");
    }

    fs::path top_;
};

// The findings that are not mere notes.
std::vector<check::Finding> Problems(const check::Report& report) {
    std::vector<check::Finding> out;
    for (const check::Finding& f : report.findings) {
        if (f.severity != check::Severity::kNote) out.push_back(f);
    }
    return out;
}

std::string Describe(const std::vector<check::Finding>& findings) {
    std::string out;
    for (const check::Finding& f : findings) out += "\n  " + check::FormatFinding(f);
    return out.empty() ? " none" : out;
}

TEST_F(CheckTest, AGoodFolderHasNoProblemsAndSaysWhereTheMenuIs) {
    for (const fs::path& folder : {top_ / "menu", top_}) {
        const check::Report report = check::CheckDisc(folder.string());
        EXPECT_TRUE(Problems(report).empty()) << folder << Describe(Problems(report));
        EXPECT_FALSE(report.HasErrors());
        ASSERT_FALSE(report.findings.empty());
        EXPECT_NE(check::FormatFinding(report.findings.front()).find("seen on the disc as D:\\menu"),
                  std::string::npos);
        EXPECT_EQ(fs::path(report.layout.menuFolder), fs::canonical(top_ / "menu"));
        EXPECT_EQ(report.layout.discTop, folder == top_ ? fs::canonical(top_).string() : "");
    }
}

struct Broken {
    const char* name;
    std::function<void(const fs::path& top, const fs::path& menu)> breakIt;
    check::Severity severity;  // kNote: no problem expected at all
    const char* where;         // a piece of the finding's place
    const char* says;          // a piece of its text
    bool checkTop = false;     // check the disc's top folder instead of the menu's
};

void SetLine(const fs::path& menu, int n, const std::string& text) {
    std::vector<std::string> lines = GoodLines();
    lines[n - 1] = text;
    Put(menu / "brisola.ini", Lines(lines));
}

TEST_F(CheckTest, EachBrokenFolderGivesItsOneFinding) {
    using check::Severity;
    const Severity E = Severity::kError, W = Severity::kWarning, OK = Severity::kNote;
    const std::string bmp = testbmp::SolidBmp(176, 73, 0x123456);
    const Broken rows[] = {
        // The settings file.
        {"no settings", [](auto&, auto& m) { fs::remove(m / "brisola.ini"); }, E, "brisola.ini", "missing"},
        {"settings a folder", [](auto&, auto& m) { fs::remove(m / "brisola.ini"); fs::create_directory(m / "brisola.ini"); },
         E, "brisola.ini", "is a folder"},
        {"empty settings", [](auto&, auto& m) { Put(m / "brisola.ini", ""); }, E, "brisola.ini", "is empty"},
        {"eleven lines", [](auto&, auto& m) {
             std::vector<std::string> l = GoodLines();
             l.resize(11);
             Put(m / "brisola.ini", Lines(l));
         }, E, "brisola.ini", "has 11 lines where the menu reads 20; lines 12 to 20 all take the text of line 11"},
        {"twenty lines without the last line end", [](auto&, auto& m) {
             std::string t = Lines(GoodLines());
             Put(m / "brisola.ini", t.substr(0, t.size() - 2));
         }, OK, "", ""},
        {"flag not a flag", [](auto&, auto& m) { SetLine(m, 12, "yes"); }, E, "brisola.ini line 12 (flash the pointed button)",
         "\"yes\" is neither True nor False"},
        {"flag as a number", [](auto&, auto& m) { SetLine(m, 13, " -1 "); }, OK, "", ""},
        {"number not a number", [](auto&, auto& m) { SetLine(m, 16, "12a"); }, E, "line 16 (button text green)",
         "not a whole number"},
        {"empty number", [](auto&, auto& m) { SetLine(m, 20, ""); }, E, "line 20 (background blue)", "not a whole number"},
        {"colour too big", [](auto&, auto& m) { SetLine(m, 18, "256"); }, E, "line 18 (background red)",
         "outside 0 to 255; the menu takes 255"},
        {"colour below zero", [](auto&, auto& m) { SetLine(m, 15, "-1"); }, E, "line 15", "the menu takes 0"},
        {"colour at both ends", [](auto&, auto& m) { SetLine(m, 15, "0"); SetLine(m, 17, "255"); }, OK, "", ""},
        // Links.
        {"program-folder link to nothing", [](auto&, auto& m) { SetLine(m, 2, "%docs\\nothere.txt"); }, E,
         "line 2 (the link of button 1)", "opens D:\\menu\\docs\\nothere.txt, which is not on the disc"},
        {"root link to nothing", [](auto&, auto& m) { SetLine(m, 4, "\\other\\x.doc"); }, E, "line 4",
         "no other in the disc's top folder"},
        {"root link into the menu's folder", [](auto&, auto& m) { SetLine(m, 4, "\\menu\\readme.txt"); }, OK, "", ""},
        {"link with slashes and dots", [](auto&, auto& m) { SetLine(m, 4, "%docs/../docs/guide.txt"); }, OK, "", ""},
        {"link in other letter case", [](auto&, auto& m) { SetLine(m, 4, "%Docs\\GUIDE.txt"); }, W, "line 4",
         "only by letter case"},
        {"folder link to a file", [](auto&, auto& m) { SetLine(m, 6, "%readme.txt\\"); }, E, "line 6",
         "as a folder, but on the disc it is a file"},
        {"web and other drives are not looked for", [](auto&, auto& m) {
             SetLine(m, 2, "C:\\nothere.doc");
             SetLine(m, 4, "http://example.com/nothere");
         }, OK, "", ""},
        {"browse folder missing", [](auto&, auto& m) { SetLine(m, 11, "\\pictures\\"); }, E,
         "line 11 (the browse folder)", "not on the disc"},
        {"browse folder a file", [](auto&, auto& m) { SetLine(m, 11, "\\menu\\readme.txt"); }, E, "line 11",
         "on the disc it is a file"},
        {"browse folder not from the top", [](auto&, auto& m) { SetLine(m, 11, "docs"); }, W, "line 11",
         "opens D:docs"},
        {"browse the whole disc", [](auto&, auto& m) { SetLine(m, 11, ""); }, OK, "", ""},
        // Pictures.
        {"title missing", [](auto&, auto& m) { fs::remove(m / "titlem.bmp"); }, E, "titlem.bmp", "missing (the main title)"},
        {"no background is fine", [](auto&, auto& m) { fs::remove(m / "back.bmp"); }, OK, "", ""},
        {"title a PNG", [](auto&, auto& m) { Put(m / "title0.bmp", "\x89PNG\r\n\x1a\n...."); }, E, "title0.bmp",
         "not a BMP picture: it is a PNG picture"},
        {"title empty", [](auto&, auto& m) { Put(m / "title1.bmp", ""); }, E, "title1.bmp", "it is empty"},
        {"title cut short", [bmp](auto&, auto& m) { Put(m / "title2.bmp", bmp.substr(0, bmp.size() / 2)); }, E,
         "title2.bmp", "the menu cannot show this picture"},
        {"title only a header", [bmp](auto&, auto& m) { Put(m / "title2.bmp", bmp.substr(0, 54)); }, E, "title2.bmp",
         "the menu cannot show this picture"},
        {"title a folder", [](auto&, auto& m) { fs::remove(m / "title3.bmp"); fs::create_directory(m / "title3.bmp"); },
         E, "title3.bmp", "is a folder"},
        {"title of another size", [](auto&, auto& m) { Put(m / "title4.bmp", testbmp::SolidBmp(200, 100, 1)); }, W,
         "title4.bmp", "200 x 100 pixels; the title area is 176 x 73 pixels"},
        {"background too large", [](auto&, auto& m) {
             std::string b = testbmp::SolidBmp(1, 1, 0);
             for (int i = 0; i < 4; ++i) b[18 + i] = b[22 + i] = "\x00\x20\x00\x00"[i];  // 8192 x 8192
             Put(m / "back.bmp", b);
         }, E, "back.bmp", "the menu cannot show this picture"},
        {"picture of no known depth", [](auto&, auto& m) {
             std::string b = testbmp::SolidBmp(176, 73, 0);
             b[28] = 7;
             Put(m / "titlel.bmp", b);
         }, E, "titlel.bmp", "the menu cannot show this picture"},
        {"title stored top-down", [](auto&, auto& m) {
             std::string b = testbmp::SolidBmp(176, 73, 0x445566);
             const int h = -73;
             for (int i = 0; i < 4; ++i) b[22 + i] = static_cast<char>((static_cast<unsigned>(h) >> (8 * i)) & 0xFF);
             Put(m / "title3.bmp", b);
         }, OK, "", ""},
        // Sounds.
        {"sound missing", [](auto&, auto& m) { fs::remove(m / "exit.wav"); }, E, "exit.wav", "missing"},
        {"sound compressed", [](auto&, auto& m) { Put(m / "enter.wav", Wav(85)); }, E, "enter.wav",
         "not PCM: its sound is compressed (format 85)"},
        {"sound not a WAV", [](auto&, auto& m) { Put(m / "option.wav", "ID3\x03 an mp3"); }, E, "option.wav",
         "not a WAV sound"},
        // Opened but not read: the process's own memory file fails its first
        // read, whoever runs the test (a file without read rights would not,
        // for root).
        {"sound unreadable", [](auto&, auto& m) {
             fs::remove(m / "option.wav");
             fs::create_symlink("/proc/self/mem", m / "option.wav");
         }, E, "option.wav", "cannot be read"},
        {"sound without samples", [](auto&, auto& m) { Put(m / "button.wav", Wav(1, 0)); }, E, "button.wav",
         "holds no sound"},
        // The program and the disc.
        {"no program", [](auto&, auto& m) { fs::remove(m / "brisola.exe"); }, E, "brisola.exe", "missing"},
        {"a name a CD cannot hold", [](auto&, auto& m) { Put(m / "docs" / "what?.txt", "x"); }, E,
         "menu/docs/what?.txt", "cannot hold * : ; ? \\"},
        {"a name of 65 characters", [](auto&, auto& m) { Put(m / (std::string(61, 'n') + ".txt"), "x"); }, E,
         ".txt", "65 characters long"},
        {"a name of 64 characters, some of them accented", [](auto&, auto& m) {
             Put(m / ("\xc3\xa9" + std::string(59, 'n') + ".txt"), "x");
         }, OK, "", ""},
        // Joliet paths: 1 for the top, 9 for "menu", 101 for each folder of
        // 50 characters, then 1 and 2 a character for the file: 13
        // characters come to 240, the most that fits.
        {"a path as long as a CD takes", [](auto&, auto& m) {
             Put(m / std::string(50, 'f') / std::string(50, 'g') / "aaaaaaaaa.txt", "x");
         }, OK, "", ""},
        {"a path too long for a CD", [](auto&, auto& m) {
             Put(m / std::string(50, 'f') / std::string(50, 'g') / "aaaaaaaaaa.txt", "x");
         }, E, "aaaaaaaaaa.txt", "too long for a CD's long (Joliet) names"},
        {"more than a CD holds", [](auto&, auto& m) {
             std::ofstream(m / "video.avi").close();
             fs::resize_file(m / "video.avi", check::kCdBytes);
         }, E, "", "more than a 700 MB CD holds"},
        // A disc's top folder with the menu in a subfolder.
        {"top folder with links beside the menu", [](auto& t, auto& m) {
             Put(t / "extra" / "notes.txt", "x");
             SetLine(m, 2, "\\extra\\notes.txt");
             SetLine(m, 11, "\\extra\\");
         }, OK, "", "", true},
        {"top folder with two menus", [](auto& t, auto&) { Put(t / "second" / "brisola.ini", ""); }, E, "",
         "more than one folder holds a menu (", true},
        {"top folder with no menu", [](auto&, auto& m) { fs::remove_all(m); }, E, "", "no menu here", true},
    };
    for (const Broken& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        const fs::path menu = top_ / "menu";
        row.breakIt(top_, menu);
        const check::Report report = check::CheckDisc((row.checkTop ? top_ : menu).string());
        const std::vector<check::Finding> problems = Problems(report);
        if (row.severity == OK) {
            EXPECT_TRUE(problems.empty()) << Describe(problems);
            EXPECT_FALSE(report.HasErrors());
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << Describe(problems);
        EXPECT_EQ(problems[0].severity, row.severity) << Describe(problems);
        EXPECT_NE(problems[0].where.find(row.where), std::string::npos) << Describe(problems);
        EXPECT_NE(problems[0].text.find(row.says), std::string::npos) << Describe(problems);
        EXPECT_EQ(report.HasErrors(), row.severity == E);
    }
}

}  // namespace
