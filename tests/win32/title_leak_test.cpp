// The menu's title switches on the real back end: every switch loads a
// picture and releases the one it replaces, and the window is painted in
// between. Thousands of switches must leave the GDI objects where they were:
// a leak of one bitmap per switch would exhaust the process's GDI quota
// during a long session over the buttons.
#include <string>

#include "menu/form1.h"
#include "tests/win32/win32_fixture.h"
#include "toolkit/picture.h"
#include "toolkit/screen.h"

#define PSAPI_VERSION 2  // GetProcessMemoryInfo from kernel32
#include <psapi.h>

namespace {

using w32test::GdiObjectCount;

constexpr tk::Color kTitleA = 0xC02010, kTitleB = 0x1030D0;

// The process's private memory in bytes.
std::size_t PrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters;
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(),
                              reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters))
        return 0;
    return counters.PrivateUsage;
}

tk::Color ScreenPixel(HWND hwnd, int x, int y) {
    HDC dc = GetDC(hwnd);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return tk::MakeColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

TEST(TitleSwitches, LeaveGdiObjectsAndPicturesWhereTheyWere) {
    w32test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    w32test::PutFile(dir / "a.bmp", w32test::SolidBmp(176, 73, kTitleA));
    w32test::PutFile(dir / "b.bmp", w32test::SolidBmp(176, 73, kTitleB));

    // The counter must see a single object come and go, or the comparison
    // below proves nothing.
    const int probe = GdiObjectCount();
    ASSERT_GT(probe, 0) << "no GDI handle table in the PEB";
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_EQ(GdiObjectCount(), probe + 1);
    DeleteObject(brush);
    ASSERT_EQ(GdiObjectCount(), probe);

    menu::Form1 form;
    form.DriveLoc = dir.path() + "\\";
    form.Image5.SetVisible(true);
    form.Show();
    HWND hwnd = static_cast<HWND>(form.Hwnd());
    // The middle of the title, in client pixels.
    const int midX = static_cast<int>((form.Image5.Left() + form.Image5.Width() / 2) /
                                      tk::TwipsPerPixelX());
    const int midY = static_cast<int>((form.Image5.Top() + form.Image5.Height() / 2) /
                                      tk::TwipsPerPixelY());

    auto switchTo = [&](int i) {
        form.SwitchTitle(i % 2 ? "b.bmp" : "a.bmp", menu::TitleSound::Silent);
        tk::DoEvents();
    };
    // Warm-up: the first paints set up fonts and cached device contexts.
    for (int i = 0; i < 4; ++i) switchTo(i);
    ASSERT_TRUE(form.Image5.Picture());
    EXPECT_EQ(ScreenPixel(hwnd, midX, midY), kTitleB) << "the title is not painted";

    const int gdiBefore = GdiObjectCount();
    const long picturesBefore = tk::LivePictures();
    const std::size_t memoryBefore = PrivateBytes();
    const DWORD start = GetTickCount();
    constexpr int kSwitches = 10000;
    for (int i = 0; i < kSwitches; ++i) switchTo(i);
    const DWORD spent = GetTickCount() - start;
    const int gdiAfter = GdiObjectCount();
    const long picturesAfter = tk::LivePictures();
    const std::size_t memoryAfter = PrivateBytes();
    std::printf("[ info     ] %d title switches in %lu ms; GDI objects %d -> %d, pictures %ld -> %ld,"
                " private memory %lu -> %lu KiB\n",
                kSwitches, static_cast<unsigned long>(spent), gdiBefore, gdiAfter,
                picturesBefore, picturesAfter, static_cast<unsigned long>(memoryBefore / 1024),
                static_cast<unsigned long>(memoryAfter / 1024));

    EXPECT_EQ(gdiAfter, gdiBefore);
    EXPECT_EQ(picturesAfter, picturesBefore);
    // One title is 38 KB of pixels: keeping even one in a hundred would grow
    // by 3.8 MB; heap noise stays far below the 1 MiB allowed.
    ASSERT_GT(memoryBefore, 0u);
    EXPECT_LE(memoryAfter, memoryBefore + 1024 * 1024);
    EXPECT_EQ(form.Image5.Picture()->Pixel(10, 10), kTitleB);
    EXPECT_EQ(ScreenPixel(hwnd, midX, midY), kTitleB);
    switchTo(0);
    EXPECT_EQ(ScreenPixel(hwnd, midX, midY), kTitleA) << "the last switch is not painted";
}

}  // namespace
