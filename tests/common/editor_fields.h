// A snapshot of everything the editor's loading of brisola.ini can change,
// for the editor's scenarios and its fuzz target.
#pragma once

#include <string>

#include "editor/form1.h"

namespace testing_editor {

// The settings the window holds, as the loading leaves them. Made empty, it
// holds what the window shows when there is no file to load.
struct Fields {
    std::string text1[5], text2[6];
    int check1 = 0, check3 = 1;
    int red1 = 255, green1 = 0, blue1 = 0, red2 = 255, green2 = 255, blue2 = 255;
    int bar[3] = {0, 0, 0};
    tk::Color label7 = tk::MakeColor(255, 0, 0);
    tk::Color shape3 = tk::MakeColor(255, 255, 255);

    Fields() { text2[5] = "\\directory\\directory\\"; }

    static Fields Of(const editor::Form1& f) {
        Fields s;
        for (int i = 0; i < 5; ++i) s.text1[i] = f.Text1[i]->Text();
        for (int i = 0; i < 6; ++i) s.text2[i] = f.Text2[i]->Text();
        s.check1 = f.Check1.Value();
        s.check3 = f.Check3.Value();
        s.red1 = f.Red1, s.green1 = f.Green1, s.blue1 = f.Blue1;
        s.red2 = f.Red2, s.green2 = f.Green2, s.blue2 = f.Blue2;
        for (int i = 0; i < 3; ++i) s.bar[i] = f.VScroll1[i]->Value();
        s.label7 = f.Label7.ForeColor();
        s.shape3 = f.Shape3[1]->FillColor();
        return s;
    }

    bool operator==(const Fields& o) const {
        for (int i = 0; i < 5; ++i)
            if (text1[i] != o.text1[i]) return false;
        for (int i = 0; i < 6; ++i)
            if (text2[i] != o.text2[i]) return false;
        for (int i = 0; i < 3; ++i)
            if (bar[i] != o.bar[i]) return false;
        return check1 == o.check1 && check3 == o.check3 && red1 == o.red1 && green1 == o.green1 &&
               blue1 == o.blue1 && red2 == o.red2 && green2 == o.green2 && blue2 == o.blue2 &&
               label7 == o.label7 && shape3 == o.shape3;
    }
};

}  // namespace testing_editor
