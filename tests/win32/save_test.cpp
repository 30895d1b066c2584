// Saving a file on the Win32 back end: the new bytes take the old file's
// place whole, and every way the system refuses leaves the old bytes as they
// were, no temporary file behind, and the system's own words for the reason.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/win32/win32_fixture.h"
#include "toolkit/files.h"

namespace {

using w32test::TempDir;

std::string Bytes(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<none>";
    std::string out;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
    CloseHandle(h);
    return out;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> out;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return out;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") out.push_back(name);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return out;
}

// What the message of the failure box shows for an error code.
std::string SystemText(DWORD code) {
    char text[512];
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             code, 0, text, sizeof text, nullptr);
    std::string out(text, n);
    while (!out.empty() && (out.back() == '\r' || out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

const std::string kOld = "old\r\nfile\r\n";

TEST(Save, ReplacesTheFileAndLeavesNothingElse) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir / "brisola.ini";
    w32test::PutFile(path, kOld);
    const std::string data(70000, 'n');  // more than one write of the disk's blocks
    const tk::SaveResult r = tk::SaveFile(path, data);
    EXPECT_TRUE(r.ok) << r.failure;
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(Bytes(path), data);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"brisola.ini"});
    // A file that was not there is made.
    EXPECT_TRUE(tk::SaveFile(dir / "new.ini", "x").ok);
    EXPECT_EQ(Bytes(dir / "new.ini"), "x");
}

// The new file takes the place of the file the path names, however the path
// names it: the system's way of making a path full decides which file that
// is, for the new file's name as for the folder it is written in.
TEST(Save, EverySpellingOfThePathReplacesThatFile) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(CreateDirectoryA((dir / "sub").c_str(), nullptr));
    char current[MAX_PATH];
    ASSERT_NE(GetCurrentDirectoryA(sizeof current, current), 0u);
    std::string forward = dir / "brisola.ini";
    for (char& c : forward) c = c == '\\' ? '/' : c;
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"relative to the current folder", "brisola.ini"},
        {"relative, through a folder and back", "sub\\..\\brisola.ini"},
        {"through a folder and back", dir / "sub\\..\\brisola.ini"},
        {"with forward slashes", forward},
        {"with a trailing dot", dir / "brisola.ini."},
        {"in the \\\\?\\ form", "\\\\?\\" + dir.path() + "\\brisola.ini"},
    };
    ASSERT_TRUE(SetCurrentDirectoryA(dir.path().c_str()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w32test::PutFile(dir / "brisola.ini", kOld);
        const std::string data = std::string("saved ") + c.name + "\r\n";
        const tk::SaveResult r = tk::SaveFile(c.path, data);
        EXPECT_TRUE(r.ok) << r.failure;
        EXPECT_EQ(Bytes(dir / "brisola.ini"), data);
        EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"brisola.ini", "sub"}));
        EXPECT_EQ(Names(dir / "sub"), std::vector<std::string>{});
    }
    SetCurrentDirectoryA(current);
}

TEST(Save, EachRefusalKeepsTheOldFile) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir / "brisola.ini";
    HANDLE lock = INVALID_HANDLE_VALUE;

    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string path;
        std::vector<DWORD> codes;  // any of these is the right answer
    };
    const Case cases[] = {
        {"read-only file",
         [&] { ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY)); }, path,
         {ERROR_ACCESS_DENIED}},
        {"locked by another program",
         [&] {
             lock = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
             ASSERT_NE(lock, INVALID_HANDLE_VALUE);
         },
         path, {ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION}},
        {"folder that cannot be reached", [] {}, dir / "gone\\brisola.ini", {ERROR_PATH_NOT_FOUND}},
        {"path longer than the system takes", [] {},
         dir / (std::string(MAX_PATH, 'x') + "\\brisola.ini"), {ERROR_FILENAME_EXCED_RANGE}},
        {"a folder in the way", [&] { ASSERT_TRUE(CreateDirectoryA((dir / "sub.ini").c_str(), nullptr)); },
         dir / "sub.ini", {ERROR_ACCESS_DENIED}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w32test::PutFile(path, kOld);
        c.arrange();
        const std::vector<std::string> before = Names(dir.path());
        const tk::SaveResult r = tk::SaveFile(c.path, "new\r\n");
        EXPECT_FALSE(r.ok);
        bool known = false;
        for (DWORD code : c.codes) known |= r.failure == SystemText(code);
        EXPECT_TRUE(known) << "failure: \"" << r.failure << "\"";
        if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
        lock = INVALID_HANDLE_VALUE;
        EXPECT_EQ(Bytes(path), kOld);
        EXPECT_EQ(Names(dir.path()), before) << "no temporary file is left";
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// Real small disks, made by the test run when it may mount file systems
// (VELMORA_TEST_DISKS names their folder): "full", too small for the data,
// and "readonly", a read-only one holding brisola.ini.
TEST(Save, FullAndReadOnlyDisksKeepTheOldFile) {
    const char* disks = std::getenv("VELMORA_TEST_DISKS");
    const std::string root = disks ? disks : "";
    if (root.empty() || Bytes(root + "\\full\\brisola.ini") == "<none>")
        GTEST_SKIP() << "no small disks to test on (the run may not mount file systems)";

    // Windows calls a read-only medium write-protected; Wine, and Windows
    // for a file that is itself read-only there, deny access.
    const struct {
        const char* name;
        std::string folder;
        const char* file;
        std::vector<DWORD> codes;
    } cases[] = {
        {"full disk", root + "\\full", "brisola.ini", {ERROR_DISK_FULL}},
        {"read-only medium", root + "\\readonly", "brisola.ini",
         {ERROR_WRITE_PROTECT, ERROR_ACCESS_DENIED}},
        {"new file on a read-only medium", root + "\\readonly", "new.ini",
         {ERROR_WRITE_PROTECT, ERROR_ACCESS_DENIED}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.folder + "\\brisola.ini";
        const std::string old = Bytes(path);
        const std::vector<std::string> before = Names(c.folder);
        const tk::SaveResult r = tk::SaveFile(c.folder + "\\" + c.file, std::string(256 * 1024, 'n'));
        EXPECT_FALSE(r.ok);
        bool known = false;
        for (DWORD code : c.codes) known |= r.failure == SystemText(code);
        EXPECT_TRUE(known) << "failure: \"" << r.failure << "\"";
        EXPECT_EQ(Bytes(path), old);
        EXPECT_EQ(Names(c.folder), before) << "no temporary file is left";
    }
}

}  // namespace
