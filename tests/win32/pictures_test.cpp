// Pictures on the Win32 back end: BMP files decoded into DIB sections,
// pictures made from pixels, and the release of the GDI bitmap with the last
// reference.
#include <string>

#include "tests/win32/win32_fixture.h"
#include "toolkit/picture.h"

namespace {

using w32test::GdiObjectCount;
using w32test::TempDir;

// Every pixel different, so that a flipped, mirrored or channel-swapped
// decoding shows. Width 3 makes each row need padding.
tk::Color Pattern(int x, int y) { return tk::MakeColor(40 * x + 10, 60 * y + 20, 255 - 30 * (x + y)); }

// Both row orders: the toolkit decodes the file itself (the platform's
// loader shows a top-down file black under Wine), and the DIB section must
// come out the right way up with red, green and blue in their places.
TEST(LoadPicture, ReadsA24BitBmpInEitherRowOrder) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        testbmp::BmpFile file;
        file.width = 3;
        file.height = topDown ? -4 : 4;
        file.pixels = testbmp::Rows(3, 4, 24, topDown, Pattern);
        const std::string path = dir / "title.bmp";
        w32test::PutFile(path, file.Build());
        tk::PictureRef picture = tk::LoadPicture(path);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Width(), 3);
        EXPECT_EQ(picture->Height(), 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(picture->Pixel(x, y), Pattern(x, y)) << "at " << x << "," << y;
            }
        }
        EXPECT_EQ(picture->Pixel(3, 0), 0u);
        EXPECT_EQ(picture->Pixel(0, -1), 0u);
        // Each load is a new object.
        EXPECT_NE(tk::LoadPicture(path), picture);
    }
}

// Header fields of an otherwise well-formed 24-bit BMP header (54 bytes).
std::string Header(unsigned width, unsigned height) {
    std::string b = w32test::SolidBmp(1, 1, 0).substr(0, 54);
    auto put32 = [&](int at, unsigned v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put32(18, width);
    put32(22, height);
    return b;
}

std::string Garbage(std::size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (char& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    if (s.size() >= 2 && s[0] == 'B' && s[1] == 'M') s[0] = 'X';
    return s;
}

TEST(LoadPicture, BadFilesGiveNoPictureAndLeakNothing) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(CreateDirectoryA((dir / "folder.bmp").c_str(), nullptr));
    // A good load first, so that whatever the platform sets up once is not
    // counted as a leak.
    w32test::PutFile(dir / "good.bmp", w32test::SolidBmp(2, 2, 0x123456));
    ASSERT_TRUE(tk::LoadPicture(dir / "good.bmp"));

    struct Case {
        const char* name;
        std::string bytes;  // not written for "missing" and the folder
    };
    const Case cases[] = {
        {"empty.bmp", ""},
        {"garbage.bmp", Garbage(300, 7)},
        {"bm-garbage.bmp", "BM" + Garbage(300, 9)},
        {"huge.bmp", Header(100000, 100000) + Garbage(64, 3)},
        {"zero-width.bmp", Header(0, 4) + std::string(64, '\x55')},
    };
    for (const Case& c : cases) w32test::PutFile(dir / c.name, c.bytes);

    const long pictures = tk::LivePictures();
    const int gdi = GdiObjectCount();
    ASSERT_GT(gdi, 0);
    for (const char* name : {"missing.bmp", "folder.bmp", "empty.bmp", "garbage.bmp",
                             "bm-garbage.bmp", "huge.bmp", "zero-width.bmp"}) {
        EXPECT_EQ(tk::LoadPicture(dir / name), nullptr) << name;
    }
    EXPECT_EQ(tk::LivePictures(), pictures);
    EXPECT_EQ(GdiObjectCount(), gdi);
}

// Files cut short, or whose pixels lie beyond their end: the platform's own
// loader faults on some of these under Wine, so they must never reach it.
TEST(LoadPicture, FilesWithoutTheirPixelsGiveNoPicture) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string whole = w32test::SolidBmp(176, 73, 0xFF8000);
    std::string offsetPastEnd = whole;
    offsetPastEnd[12] = 0x10;  // the pixel offset becomes 1 MiB and more
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"header-cut.bmp", whole.substr(0, 20)},
        {"header-only.bmp", whole.substr(0, 54)},
        {"pixels-cut.bmp", whole.substr(0, 54 + 20)},
        {"half.bmp", whole.substr(0, whole.size() / 2)},
        {"a-byte-short.bmp", whole.substr(0, whole.size() - 1)},
        {"offset-past-end.bmp", offsetPastEnd},
    };
    const long pictures = tk::LivePictures();
    const int gdi = GdiObjectCount();
    for (const auto& c : cases) {
        w32test::PutFile(dir / c.name, c.bytes);
        EXPECT_EQ(tk::LoadPicture(dir / c.name), nullptr) << c.name;
    }
    EXPECT_EQ(tk::LivePictures(), pictures);
    EXPECT_EQ(GdiObjectCount(), gdi);
}

// The file is read in one piece of the length the system gives, so the
// limit is checked against that length: a picture with zeros after it up to
// the longest file read loads, one byte more is refused. A small picture
// loads after both, from the buffer the long ones were read into.
TEST(LoadPicture, AFileLongerThanAnyPictureIsRefused) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string good = w32test::SolidBmp(4, 3, 0x2468AC);
    std::string bytes = good + std::string(tk::kMaxBmpFileBytes - good.size(), '\0');
    w32test::PutFile(dir / "fits.bmp", bytes);
    bytes += '\0';
    w32test::PutFile(dir / "long.bmp", bytes);
    bytes = std::string();
    w32test::PutFile(dir / "small.bmp", good);

    tk::PictureRef fits = tk::LoadPicture(dir / "fits.bmp");
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->Pixel(3, 2), 0x2468ACu);
    EXPECT_EQ(tk::LoadPicture(dir / "long.bmp"), nullptr);
    tk::PictureRef small = tk::LoadPicture(dir / "small.bmp");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->Width(), 4);
    EXPECT_EQ(small->Pixel(0, 0), 0x2468ACu);
}

TEST(MakePicture, KeepsEveryPixel) {
    tk::Bitmap bitmap(3, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) bitmap.Set(x, y, Pattern(x, y));
    tk::PictureRef picture = tk::MakePicture(bitmap);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 3);
    EXPECT_EQ(picture->Height(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(picture->Pixel(x, y), Pattern(x, y)) << "at " << x << "," << y;
}

TEST(Pictures, TheBitmapGoesWithTheLastReference) {
    // A process's first memory DC brings objects of the system's own with it
    // that stay: made here first, so that the counts below see the picture
    // alone when this case runs in a process of its own.
    DeleteDC(CreateCompatibleDC(nullptr));
    const long pictures = tk::LivePictures();
    const int gdi = GdiObjectCount();
    ASSERT_GT(gdi, 0);
    tk::PictureRef first = tk::MakePicture(tk::Bitmap(5, 5, 0x00FF00));
    ASSERT_TRUE(first);
    tk::PictureRef second = first;
    EXPECT_EQ(tk::LivePictures(), pictures + 1);
    EXPECT_EQ(GdiObjectCount(), gdi + 1);  // the count really sees the bitmap
    first.reset();
    EXPECT_EQ(tk::LivePictures(), pictures + 1);
    EXPECT_EQ(second->Pixel(4, 4), 0x00FF00u);  // still drawable
    second.reset();
    EXPECT_EQ(tk::LivePictures(), pictures);
    EXPECT_EQ(GdiObjectCount(), gdi);
}

}  // namespace
