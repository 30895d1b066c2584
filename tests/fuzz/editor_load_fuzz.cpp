// Fuzz target for the editor's loading: any bytes as the brisola.ini beside
// the editor, started on the simulation back end.
//
// Checked for every input:
//  - the start-up runs to its end: the window is shown, the first caption box
//    has the focus, the file is opened once;
//  - every colour bar stands in its range (-255 to 0) and the mixed colour
//    shows the three bars;
//  - the fields are those the loading rule gives: the lines, split one byte
//    at a time, fill the fields in file order until the first line missing,
//    a flag or number that does not convert, or a bar that refuses its value;
//    what comes before that stays, the rest is as with no file at all.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "config/values.h"
#include "editor/form1.h"
#include "toolkit/sim/sim.h"

namespace {

const char* const kFolder = "D:\\editor";
const char* const kFile = "D:\\editor\\brisola.ini";

// What the loading can change.
struct Fields {
    std::string text1[5], text2[6];
    int check1 = 0, check3 = 0;
    int text[3] = {0, 0, 0};  // Red1, Green1, Blue1
    int back[3] = {0, 0, 0};  // Red2, Green2, Blue2
    int bar[3] = {0, 0, 0};
    tk::Color label7 = 0, shape3 = 0;

    static Fields Of(const editor::Form1& f) {
        Fields s;
        for (int i = 0; i < 5; ++i) s.text1[i] = f.Text1[i]->Text();
        for (int i = 0; i < 6; ++i) s.text2[i] = f.Text2[i]->Text();
        s.check1 = f.Check1.Value();
        s.check3 = f.Check3.Value();
        const int text[] = {f.Red1, f.Green1, f.Blue1}, back[] = {f.Red2, f.Green2, f.Blue2};
        for (int i = 0; i < 3; ++i) {
            s.text[i] = text[i];
            s.back[i] = back[i];
            s.bar[i] = f.VScroll1[i]->Value();
        }
        s.label7 = f.Label7.ForeColor();
        s.shape3 = f.Shape3[1]->FillColor();
        return s;
    }

    bool operator==(const Fields& o) const {
        return std::equal(text1, text1 + 5, o.text1) && std::equal(text2, text2 + 6, o.text2) &&
               check1 == o.check1 && check3 == o.check3 && std::equal(text, text + 3, o.text) &&
               std::equal(back, back + 3, o.back) && std::equal(bar, bar + 3, o.bar) &&
               label7 == o.label7 && shape3 == o.shape3;
    }
};

void Check(bool ok) {
    if (!ok) std::abort();
}

// A fresh world with the editor in its folder and, unless bytes is null, the
// file beside it.
void SetUpWorld(const std::string* bytes) {
    sim::Reset();
    sim::World& w = sim::TheWorld();
    w.appPath = kFolder;
    w.AddFolder(kFolder);
    if (bytes) w.AddFile(kFile, *bytes);
}

// The fields of an editor started without a file (found before the first
// input).
Fields unloaded;

// CR or LF ends a line, a LF right after a CR belongs to it, and a last line
// without an end is a line.
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open) lines.push_back(line);
    return lines;
}

int Component(int v) { return std::min(255, std::max(0, v)); }

// The loading rule, applied to the lines of the file.
Fields Expected(const std::vector<std::string>& lines) {
    Fields f = unloaded;
    std::size_t at = 0;
    const auto next = [&](std::string& line) {
        if (at == lines.size()) return false;
        line = lines[at++];
        return true;
    };
    std::string line;
    bool flag = false;
    std::int16_t number = 0;
    for (int n = 0; n < 5; ++n) {
        if (!next(f.text1[n]) || !next(f.text2[n])) return f;
    }
    if (!next(f.text2[5])) return f;
    if (!next(line) || !config::ParseFlag(line, flag)) return f;
    f.check1 = flag;
    if (!next(line) || !config::ParseFlag(line, flag)) return f;
    f.check3 = flag;
    if (!next(line)) return f;
    for (int i = 0; i < 3; ++i) {
        if (!next(line) || !config::ParseNumber(line, number)) return f;
        f.text[i] = number;
        if (number < 0 || number > 255) return f;
        f.bar[i] = -number;
    }
    f.label7 = tk::MakeColor(f.text[0], f.text[1], f.text[2]);
    for (int i = 0; i < 3; ++i) {
        if (!next(line) || !config::ParseNumber(line, number)) return f;
        f.back[i] = number;
    }
    f.shape3 = tk::MakeColor(Component(f.back[0]), Component(f.back[1]), Component(f.back[2]));
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpWorld(nullptr);
    {
        editor::Form1 form;
        Check(sim::Start(form));
        unloaded = Fields::Of(form);
    }
    sim::Reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    SetUpWorld(&bytes);
    {
        editor::Form1 form;
        Check(sim::Start(form));
        Check(form.Visible() && form.ActiveControl() == form.Text1[0]);
        Check(sim::TheWorld().Count("OpenInput") == 1);

        const Fields got = Fields::Of(form);
        for (int i = 0; i < 3; ++i) Check(got.bar[i] >= -255 && got.bar[i] <= 0);
        Check(form.Shape2.FillColor() == tk::MakeColor(-got.bar[0], -got.bar[1], -got.bar[2]));
        Check(got == Expected(SplitLines(bytes)));
    }
    sim::Reset();
    return 0;
}
