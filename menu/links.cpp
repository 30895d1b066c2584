// Link launching: the button and browse-tab clicks. Neither handler yields
// itself; the exit sequence they may end with does.
#include "menu/links.h"

#include "menu/form1.h"
#include "toolkit/msgbox.h"
#include "toolkit/program.h"
#include "toolkit/winapi.h"

namespace menu {

void Form1::Label1_Click(int index) {
    winapi::sndPlaySoundA(DriveLoc + "button.wav", winapi::SND_ASYNC);
    const Launch launch = ButtonLaunch(Label1[index]->Tag, tk::AppPath());
    const int result = winapi::ShellExecuteA(Hwnd(), nullptr, launch.target, nullptr,
                                             launch.workingFolder, winapi::SW_SHOWMAXIMIZED);
    if (result == 2) {
        tk::MsgBox("Velmora cannot find the specified file:\r\n" + launch.target, tk::kMsgCritical,
                   "Velmora");
    } else if (result == 31) {
        tk::MsgBox("You do not appear to have a program able to open the file:\r\n" + launch.target,
                   tk::kMsgExclamation, "Velmora");
    }
    if (ExitIt == -1) ExitSequence();
}

void Form1::Image2_Click(int /*index*/) {
    const std::string target = BrowseTarget(DriveLoc, Image2[0]->Tag);
    winapi::ShellExecuteA(Hwnd(), nullptr, target, nullptr, target, winapi::SW_SHOWMAXIMIZED);
    ExitSequence();
}

}  // namespace menu
