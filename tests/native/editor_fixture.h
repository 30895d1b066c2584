// Shared set-up for the editor's scenarios: a fresh simulated world with the
// editor in D:\editor, and a snapshot of everything the loading can change.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "editor/form1.h"
#include "toolkit/sim/sim.h"

namespace testing_editor {

// The settings the window holds, as the loading leaves them.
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

inline std::string Short(const std::string& s) {
    std::string out = s.size() > 24 ? s.substr(0, 24) + "...(" + std::to_string(s.size()) + ")" : s;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32) c = '?';
    return out;
}

inline std::ostream& operator<<(std::ostream& os, const Fields& s) {
    for (int i = 0; i < 5; ++i) os << "[" << Short(s.text1[i]) << "|" << Short(s.text2[i]) << "] ";
    os << "folder " << Short(s.text2[5]) << " checks " << s.check1 << s.check3 << " text "
       << s.red1 << "," << s.green1 << "," << s.blue1 << " back " << s.red2 << "," << s.green2
       << "," << s.blue2 << " bars " << s.bar[0] << "," << s.bar[1] << "," << s.bar[2]
       << " label7 " << std::hex << s.label7 << " shape3 " << s.shape3 << std::dec;
    return os;
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim::Reset();
        world().appPath = "D:\\editor";
        world().AddFolder("D:\\editor");
    }
    void TearDown() override {
        form_.reset();
        sim::Reset();
    }

    sim::World& world() { return sim::TheWorld(); }

    editor::Form1& form() {
        if (!form_) form_.reset(new editor::Form1);
        return *form_;
    }

    bool Start() { return sim::Start(form()); }

    // Lines joined by CR LF, each one ended.
    static std::string File(std::initializer_list<std::string> lines) {
        std::string out;
        for (const std::string& l : lines) out += l + "\r\n";
        return out;
    }

    std::unique_ptr<editor::Form1> form_;
};

}  // namespace testing_editor
