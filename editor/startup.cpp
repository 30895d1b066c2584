// The start-up, run on the window's load event before the window is first
// shown, and the loading of the brisola.ini beside the program.
//
// Every start-up step stands on its own: the toolkit reports failure by
// results, so a step that cannot be done leaves things as they were and the
// next one runs. The loading is different: it stops at its first failure
// and keeps whatever it had filled in by then.
#include <algorithm>
#include <memory>

#include "config/lines.h"
#include "config/values.h"
#include "editor/form1.h"
#include "toolkit/events.h"
#include "toolkit/files.h"
#include "toolkit/program.h"

namespace editor {

std::string InFolder(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '\\') return folder + name;
    return folder + "\\" + name;
}

void Form1::Load() {
    // Only one editor at a time; a second start ends without a trace.
    if (tk::PrevInstance()) tk::End();

    tk::SetHelpFile(InFolder(tk::AppPath(), "Brisola.hlp"));

    Red1 = 255;
    Green1 = 0;
    Blue1 = 0;
    Red2 = 255;
    Green2 = 255;
    Blue2 = 255;

    const tk::Version v = tk::AppVersion();
    SetCaption("Velmora INI Programmer  (" + std::to_string(v.major) + "." +
               std::to_string(v.minor) + "." + std::to_string(v.revision) + ")");

    LoadSettings();

    Show();
    Text1[0]->SetFocus();
}

namespace {
constexpr std::size_t kShortestFound = 4;  // a found file's name is at least this long

// Components out of range are stored and written back as they are; the
// sample shows them at the nearer end of the range.
int Component(int value) { return std::min(255, std::max(0, value)); }
}  // namespace

void Form1::LoadSettings() {
    const std::string path = InFolder(tk::AppPath(), "brisola.ini");
    if (tk::Dir(path).size() < kShortestFound) return;

    // The file closes when this returns, at whichever line it stopped.
    std::unique_ptr<tk::InputFile> file = tk::OpenInput(path);
    config::LineReader reader(file.get());
    std::string line;
    bool flag = false;
    std::int16_t number = 0;

    for (int n = 0; n < 5; ++n) {
        if (!reader.ReadLine(line)) return;
        Text1[n]->SetText(line);
        if (!reader.ReadLine(line)) return;
        Text2[n]->SetText(line);
    }
    if (!reader.ReadLine(line)) return;
    Text2[5]->SetText(line);

    if (!reader.ReadLine(line) || !config::ParseFlag(line, flag)) return;
    Check1.SetValue(flag ? 1 : 0);
    if (!reader.ReadLine(line) || !config::ParseFlag(line, flag)) return;
    Check3.SetValue(flag ? 1 : 0);

    if (!reader.ReadLine(line)) return;  // the empty line between options and colours

    // The text colour: each component is stored, then its bar moved; a bar
    // takes only -255 to 0 and refuses anything else, which ends the loading.
    std::int16_t* const text[] = {&Red1, &Green1, &Blue1};
    for (int i = 0; i < 3; ++i) {
        if (!reader.ReadLine(line) || !config::ParseNumber(line, number)) return;
        *text[i] = number;
        if (!VScroll1[i]->SetValue(-static_cast<int>(number))) return;
    }
    Label7.SetForeColor(tk::MakeColor(Red1, Green1, Blue1));
    Shape2.SetFillColor(tk::MakeColor(-VScroll1[0]->Value(), -VScroll1[1]->Value(),
                                      -VScroll1[2]->Value()));

    std::int16_t* const back[] = {&Red2, &Green2, &Blue2};
    for (int i = 0; i < 3; ++i) {
        if (!reader.ReadLine(line) || !config::ParseNumber(line, number)) return;
        *back[i] = number;
    }
    Shape3[1]->SetFillColor(tk::MakeColor(Component(Red2), Component(Green2), Component(Blue2)));
}

}  // namespace editor
