// Shared set-up for the editor's scenarios: a fresh simulated world with the
// editor in D:\disc, the bytes of a brisola.ini made from lines, and the
// message boxes shown.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/form1.h"
#include "toolkit/sim/sim.h"

namespace testing_editor {

// Lines joined as the editor writes them: CR LF after each, one more at the end.
inline std::string IniBytes(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out + "\r\n";
}

class EditorTest : public ::testing::Test {
protected:
    static constexpr const char* kFolder = "D:\\disc";
    static constexpr const char* kIni = "D:\\disc\\brisola.ini";

    void SetUp() override {
        sim::Reset();
        world().appPath = kFolder;
        world().AddFolder(kFolder);
    }
    void TearDown() override {
        form_.reset();
        sim::Reset();
    }

    sim::World& world() { return sim::TheWorld(); }
    editor::Form1& form() { return *form_; }

    // A new editor window, started (its load event runs the loading).
    void Open() {
        form_.reset(new editor::Form1);
        ASSERT_TRUE(sim::Start(*form_));
    }

    // Fills every caption and link (button n + 1: "Caption n", "Link n").
    void FillButtons() {
        for (int n = 0; n < 5; ++n) {
            form().Text1[n]->SetText("Caption " + std::to_string(n + 1));
            form().Text2[n]->SetText("Link " + std::to_string(n + 1));
        }
    }

    // The message boxes shown since the record held `from` calls.
    std::vector<sim::Call> BoxesSince(std::size_t from) {
        std::vector<sim::Call> out;
        for (std::size_t i = from; i < world().calls.size(); ++i)
            if (world().calls[i].name == "MsgBox") out.push_back(world().calls[i]);
        return out;
    }

    // Presses "&Write INI File" and returns the one message box it shows.
    sim::Call Write() {
        const std::size_t from = world().calls.size();
        EXPECT_TRUE(sim::AccessKey(form(), 'W'));
        std::vector<sim::Call> boxes = BoxesSince(from);
        EXPECT_EQ(boxes.size(), 1u) << "exactly one message box";
        return boxes.empty() ? sim::Call() : boxes[0];
    }

    std::string FileText() {
        const std::string* bytes = world().FileBytes(kIni);
        return bytes ? *bytes : "<none>";
    }

private:
    std::unique_ptr<editor::Form1> form_;
};

}  // namespace testing_editor
