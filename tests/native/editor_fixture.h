// Shared set-up for the editor's scenarios: a fresh simulated world with the
// editor in D:\editor, and a printable snapshot of everything the loading can
// change.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "editor/form1.h"
#include "tests/common/editor_fields.h"
#include "toolkit/sim/sim.h"

namespace testing_editor {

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
