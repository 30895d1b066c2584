// Files on the Win32 back end: byte-exact saving and reading, saving that
// never loses the old file, and Dir()'s choice of ordinary files.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/win32/win32_fixture.h"
#include "toolkit/files.h"

namespace {

using w32test::TempDir;

// Reads a whole file through the toolkit, a few bytes at a time.
std::string ReadAll(tk::InputFile& in) {
    std::string out;
    char buffer[5];
    for (std::size_t n; (n = in.Read(buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    return out;
}

TEST(Files, SaveThenReadGivesTheSameBytes) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir / "data.ini";
    const std::string data("a\r\nb\nc\rd\0e\x1a\xff\r\n\n\0", 17);
    ASSERT_TRUE(tk::SaveFile(path, std::string(1000, 'x')).ok);
    ASSERT_TRUE(tk::SaveFile(path, data).ok);  // takes the place of what was there
    std::unique_ptr<tk::InputFile> in = tk::OpenInput(path);
    ASSERT_TRUE(in);
    EXPECT_EQ(ReadAll(*in), data);
    char c;
    EXPECT_EQ(in->Read(&c, 1), 0u) << "at the end";

    in.reset();  // an open file cannot be replaced
    ASSERT_TRUE(tk::SaveFile(path, "").ok);
    in = tk::OpenInput(path);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->Read(&c, 1), 0u);
}

TEST(Files, WhatCannotBeOpenedOrSaved) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    EXPECT_EQ(tk::OpenInput(dir / "missing.ini"), nullptr);
    EXPECT_EQ(tk::OpenInput(dir.path()), nullptr) << "a folder";
    EXPECT_FALSE(tk::SaveFile(dir / "no-such-folder\\x.ini", "x").ok);
    EXPECT_FALSE(tk::SaveFile(dir.path(), "x").ok) << "a folder";
}

TEST(Files, DirNamesOnlyOrdinaryFiles) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    w32test::PutFile(dir / "back.bmp", "x");
    w32test::PutFile(dir / "hidden.bmp", "x");
    w32test::PutFile(dir / "system.bmp", "x");
    w32test::PutFile(dir / "readonly.bmp", "x");
    ASSERT_TRUE(SetFileAttributesA((dir / "hidden.bmp").c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(SetFileAttributesA((dir / "system.bmp").c_str(), FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(SetFileAttributesA((dir / "readonly.bmp").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(CreateDirectoryA((dir / "folder.bmp").c_str(), nullptr));

    const struct {
        std::string path;
        const char* name;
    } cases[] = {
        {dir / "back.bmp", "back.bmp"},
        {dir / "BACK.BMP", "back.bmp"},  // names compare without letter case
        {dir / "readonly.bmp", "readonly.bmp"},
        {dir / "hidden.bmp", ""},
        {dir / "system.bmp", ""},
        {dir / "folder.bmp", ""},
        {dir / "missing.bmp", ""},
        {dir / "missing\\back.bmp", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(_stricmp(tk::Dir(c.path).c_str(), c.name), 0)
            << c.path << " gave \"" << tk::Dir(c.path) << "\"";
    }
}

}  // namespace
