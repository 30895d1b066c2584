// The BMP reader: every layout it reads, decoded pixel for pixel, and the
// malformed files it refuses. Each file is handed over in a buffer of exactly
// its length, so the sanitizers see any read past its end.
#include "toolkit/bmp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/common/bmp.h"
#include "toolkit/picture.h"
#include "toolkit/sim/sim.h"

namespace {

using testbmp::BmpFile;
using testbmp::Rows;
using tk::Bitmap;
using tk::Color;
using tk::MakeColor;

bool Decode(const std::string& file, Bitmap& out) {
    std::unique_ptr<unsigned char[]> exact(new unsigned char[file.size() + 1]);
    std::memcpy(exact.get(), file.data(), file.size());
    return tk::DecodeBmp(exact.get(), file.size(), out);
}

// Distinct colours, none black.
Color PaletteColour(int i) { return MakeColor(i * 7 + 3, 255 - i, (i * 13) | 1); }
// Entry i is PaletteColour(i), so a test can work out the colour it wants from the index alone:
// entry 2 is MakeColor(17, 253, 27).
std::vector<Color> Palette(int n) {
    std::vector<Color> p;
    for (int i = 0; i < n; ++i) p.push_back(PaletteColour(i));
    return p;
}

// Every pixel different from its neighbours.
Color Rgb(int x, int y) { return MakeColor(x * 50 + 5, y * 80 + 7, 200 - x * 10); }

// A negative h asks for rows stored top-down. The header keeps the sign, while Rows takes a count
// and a flag: an h of -3 becomes 3 rows and true.
BmpFile Indexed(int w, int h, int bits, int colours, std::function<unsigned(int, int)> index) {
    BmpFile f;
    f.width = w;
    f.height = h;
    f.bits = bits;
    f.palette = Palette(colours);
    f.pixels = Rows(w, h < 0 ? -h : h, bits, h < 0, index);
    return f;
}

BmpFile Direct(int w, int h, int bits, std::function<unsigned(int, int)> value) {
    BmpFile f;
    f.width = w;
    f.height = h;
    f.bits = bits;
    f.pixels = Rows(w, h < 0 ? -h : h, bits, h < 0, value);
    return f;
}

// The height is that of the decoded bitmap, so it is positive even where the header holds a
// negative one, and want counts y down from the top row.
struct Good {
    const char* what;
    std::string file;
    int width, height;
    std::function<Color(int, int)> want;
};

// The sizes are asserted first because the loop reads pixels through At, which needs them to
// agree. A failed ASSERT leaves this helper alone, so the caller's loop still runs its other
// cases.
void ExpectPixels(const Good& c) {
    SCOPED_TRACE(c.what);
    Bitmap got;
    ASSERT_TRUE(Decode(c.file, got));
    ASSERT_EQ(got.width, c.width);
    ASSERT_EQ(got.height, c.height);
    ASSERT_EQ(got.pixels.size(), static_cast<std::size_t>(c.width) * c.height);
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            // The right side runs only on a mismatch, so wrong counts every bad pixel while the
            // first three alone get a message. A wholly wrong picture prints three lines and then
            // the total.
            if (got.At(x, y) == c.want(x, y) || ++wrong > 3) continue;
            char text[80];
            std::snprintf(text, sizeof text, "(%d,%d) is #%06X, want #%06X", x, y, got.At(x, y),
                          c.want(x, y));
            ADD_FAILURE() << text;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(DecodeBmp, UncompressedLayouts) {
    auto idx1 = [](int x, int y) { return static_cast<unsigned>((x * y + x) % 2); };
    auto idx4 = [](int x, int y) { return static_cast<unsigned>((x + 2 * y) % 16); };
    auto idx8 = [](int x, int y) { return static_cast<unsigned>((x * 37 + y * 11) % 256); };
    // Yields 0 to 4, though fewColours below has a palette of only three entries. As no palette
    // colour is black, black in the result can only stand for index 3 or 4.
    auto idx5 = [](int x, int y) { return static_cast<unsigned>((x + y) % 5); };
    auto rgb = [](int x, int y) { return static_cast<unsigned>(Rgb(x, y)); };
    auto pal = [](std::function<unsigned(int, int)> index) {
        return [index](int x, int y) { return PaletteColour(static_cast<int>(index(x, y))); };
    };

    BmpFile core8 = Indexed(7, 3, 8, 256, idx8);
    core8.header = 12;
    BmpFile core24 = Direct(3, 2, 24, rgb);
    core24.header = 12;
    BmpFile fewColours = Indexed(6, 2, 4, 3, idx5);
    fewColours.colorsUsed = 3;
    BmpFile gap = Direct(5, 3, 24, rgb);
    // The file header's 14 bytes and the info header's 40 make 54, where the pixels would
    // otherwise start. With ten bytes more, the reader must go by the offset stored in the file.
    gap.offset = 54 + 10;
    BmpFile unpadded = Direct(3, 3, 24, rgb);
    // Three pixels of three bytes are 9, padded to 12 in the file, so dropping 3 bytes takes no
    // pixel data away and the picture must still decode.
    unpadded.pixels.resize(unpadded.pixels.size() - 3);  // the last row's padding
    BmpFile alpha = Direct(5, 3, 32, [](int x, int y) { return Rgb(x, y) | 0xAB000000u; });
    BmpFile v4 = Direct(4, -2, 24, rgb);
    v4.header = 108;
    BmpFile deepPalette = Direct(3, 2, 24, rgb);  // a palette a deep picture may carry
    deepPalette.palette = Palette(4);
    deepPalette.colorsUsed = 4;

    const Good cases[] = {
        {"1 bit, 13 wide", Indexed(13, 5, 1, 2, idx1).Build(), 13, 5, pal(idx1)},
        {"4 bits", Indexed(5, 4, 4, 16, idx4).Build(), 5, 4, pal(idx4)},
        {"4 bits, 3 colours named: the indices past them black", fewColours.Build(), 6, 2,
         [](int x, int y) { return (x + y) % 5 < 3 ? PaletteColour((x + y) % 5) : 0u; }},
        {"8 bits, top-down", Indexed(7, -3, 8, 256, idx8).Build(), 7, 3, pal(idx8)},
        {"8 bits, core header", core8.Build(), 7, 3, pal(idx8)},
        {"24 bits, core header", core24.Build(), 3, 2, Rgb},
        {"24 bits", Direct(5, 3, 24, rgb).Build(), 5, 3, Rgb},
        {"24 bits, top-down", Direct(5, -3, 24, rgb).Build(), 5, 3, Rgb},
        {"24 bits, V4 header, top-down", v4.Build(), 4, 2, Rgb},
        {"24 bits, a gap before the pixels", gap.Build(), 5, 3, Rgb},
        {"24 bits, the last row without its padding", unpadded.Build(), 3, 3, Rgb},
        {"24 bits, a palette passed over", deepPalette.Build(), 3, 2, Rgb},
        {"32 bits, the fourth byte ignored", alpha.Build(), 5, 3, Rgb},
    };
    for (const Good& c : cases) ExpectPixels(c);
}

// Packed pixels: each channel widened to 8 bits by repeating its bits, or
// cut to its top 8.
TEST(DecodeBmp, PackedPixelsAndBitFields) {
    struct Pixel {
        unsigned value;
        Color want;
    };
    // Masks go in the order red, green, blue. An empty list means the file names none and the
    // default layout holds; a mask of 0 means the channel is missing and decodes as 0.
    struct Case {
        const char* what;
        int bits;
        unsigned compression, header;
        std::vector<unsigned> masks;
        std::vector<Pixel> pixels;
    };
    // Widening repeats the top bits below the field: in 5-5-5, 0x0200 is green 16, or 10000, which
    // becomes 10000100, 0x84; in 5-6-5, 0x0400 is green 32, or 100000, which becomes 10000010,
    // 0x82. Ten bits are cut instead: 0x3E8 is 1000, and 1000 >> 2 is 250, 0xFA. Bits outside the
    // masks, such as 0x8000 in the first case, leave the pixel black.
    const Case cases[] = {
        {"16 bits, 5-5-5 by default", 16, 0, 40, {},
         {{0x7FFF, 0xFFFFFF}, {0x7C00, 0xFF0000}, {0x0200, 0x008400}, {0x0001, 0x000008}, {0x0C00, 0x180000},
          {0x8000, 0x000000}}},
        {"16 bits, 5-6-5 fields after the header", 16, 3, 40, {0xF800, 0x07E0, 0x001F},
         {{0xF800, 0xFF0000}, {0x07E0, 0x00FF00}, {0x0400, 0x008200}, {0x001F, 0x0000FF},
          {0x0821, 0x080408}}},
        {"16 bits, 4-4-4 fields in a 56-byte header", 16, 3, 56, {0x0F00, 0x00F0, 0x000F},
         {{0x0F00, 0xFF0000}, {0x0081, 0x008811}, {0xF000, 0x000000}}},
        {"32 bits, blue-green-red fields in a V5 header", 32, 3, 124, {0xFF, 0xFF00, 0xFF0000},
         {{0x00123456, 0x563412}, {0xFF000000, 0x000000}}},
        {"32 bits, 10-10-10 fields", 32, 3, 40, {0x3FF00000, 0x000FFC00, 0x000003FF},
         {{0x3FF00000, 0xFF0000}, {0x000003E8, 0x0000FA}, {0x00080000 | 0x400, 0x008000}}},
        {"32 bits, a missing channel", 32, 3, 40, {0xFF0000, 0, 0xFF}, {{0xFFFFFFFF, 0xFF00FF}}},
    };
    for (const Case& c : cases) {
        BmpFile f;
        f.width = static_cast<int>(c.pixels.size());
        f.bits = c.bits;
        f.compression = c.compression;
        f.header = c.header;
        f.masks = c.masks;
        f.pixels = Rows(f.width, 1, c.bits, false,
                        [&](int x, int) { return c.pixels[static_cast<std::size_t>(x)].value; });
        ExpectPixels({c.what, f.Build(), f.width, 1, [&](int x, int) { return c.pixels[x].want; }});
    }
}

// Taking int lets values over 127, such as the 200 of a long move, be listed without a narrowing
// error, and adding byte by byte keeps the zeros, at which a C string would end.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s += static_cast<char>(v);
    return s;
}

// Run-length streams, whole and broken. Rows are listed top-down as
// palette indices; -1 is a pixel the stream never reaches.
TEST(DecodeBmp, RunLengthStreams) {
    // The number of rows gives the picture's height. The format stores the bottom row first, so
    // what a stream draws first is the last row listed here.
    struct Case {
        const char* what;
        int bits, width;
        std::string stream;
        std::vector<std::vector<int>> rows;
    };
    // Broken streams are not refused: what was drawn before the fault stays. In the right-edge
    // case, 1 1 draws one pixel, 0 2 200 0 moves 200 right, the run 1 2 falls outside and
    // vanishes, 0 0 goes up a row, and 1 3 draws there. A run that is too long is cut and does not
    // wrap, so the 0 0 after it still moves up just one row. An absolute run whose bytes are not
    // all there draws nothing.
    const Case cases[] = {
        {"8 bits: runs, an odd absolute run, a move, row and picture ends", 8, 6,
         Bytes({3, 1, 0, 3, 2, 3, 4, 0, 0, 0,  // 1 1 1 2 3 4, padding, end of row
                2, 5, 0, 2, 2, 1, 1, 6, 0, 0,  // 5 5, two right and one up, 6
                6, 7, 0, 1}),
         {{7, 7, 7, 7, 7, 7}, {-1, -1, -1, -1, 6, -1}, {5, 5, -1, -1, -1, -1}, {1, 1, 1, 2, 3, 4}}},
        {"4 bits: alternating runs, an absolute run of three", 4, 5,
         Bytes({5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 2, 0x67, 0, 1}),
         {{3, 4, 5, 6, 7}, {1, 2, 1, 2, 1}}},
        {"a run past the row's end is cut there", 8, 3, Bytes({5, 1, 0, 0, 2, 2, 0, 1}),
         {{2, 2, -1}, {1, 1, 1}}},
        {"an absolute run past the row's end is cut there", 8, 2,
         Bytes({0, 4, 1, 2, 3, 4, 0, 0, 1, 5, 0, 1}), {{5, -1}, {1, 2}}},
        {"a move past the right edge stays on the row", 8, 3, Bytes({1, 1, 0, 2, 200, 0, 1, 2, 0, 0, 1, 3}),
         {{3, -1, -1}, {1, -1, -1}}},
        {"a move past the top ends it", 8, 2, Bytes({1, 1, 0, 2, 0, 5, 1, 2}), {{-1, -1}, {1, -1}}},
        {"rows past the top end it", 8, 1, Bytes({1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1, 4}),
         {{2}, {1}}},
        {"no end marker", 8, 2, Bytes({2, 3}), {{-1, -1}, {3, 3}}},
        {"cut inside an absolute run", 8, 4, Bytes({1, 2, 0, 4, 1, 2}), {{2, -1, -1, -1}}},
        {"cut inside a 4-bit absolute run", 4, 4, Bytes({0, 4, 0x12}), {{-1, -1, -1, -1}}},
        {"cut after an escape", 8, 2, Bytes({2, 3, 0}), {{3, 3}}},
        {"cut inside a move", 8, 2, Bytes({1, 1, 0, 2, 1}), {{1, -1}}},
    };
    for (const Case& c : cases) {
        BmpFile f;
        f.width = c.width;
        f.height = static_cast<int>(c.rows.size());
        f.bits = c.bits;
        f.compression = c.bits == 8 ? 1 : 2;
        f.palette = Palette(16);
        f.pixels = c.stream;
        ExpectPixels({c.what, f.Build(), c.width, f.height, [&](int x, int y) {
                          const int i = c.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                          // Skipped pixels take palette entry 0, which is not black, so a bitmap
                          // merely left zeroed would not pass.
                          return PaletteColour(i < 0 ? 0 : i);
                      }});
    }
}

TEST(DecodeBmp, MalformedFilesAreRefused) {
    // A row of 176 pixels is 528 bytes, already a multiple of 4, so there is no padding and the
    // file is 54 + 528 * 73 = 38598 bytes. Cutting even one byte therefore loses part of a pixel.
    const std::string title = Direct(176, 73, 24, [](int x, int y) { return Rgb(x, y); }).Build();
    auto with = [](BmpFile f, std::function<void(BmpFile&)> change) {
        change(f);
        return f.Build();
    };
    // Overwrites four bytes of a finished file, low byte first; at + 3 must lie inside it. Offset
    // 10 holds the start of the pixels and 14 the header's size.
    auto patched = [](std::string b, std::size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return b;
    };
    // Rows of 12 bytes make 48 bytes of pixels and a file of 102. Moving the pixel offset from 54
    // to 58 leaves 44, too few for four rows, and there is no padding to spare.
    const BmpFile small = Direct(4, 4, 24, [](int x, int y) { return Rgb(x, y); });
    const BmpFile eight = Indexed(4, 4, 8, 256, [](int x, int) { return static_cast<unsigned>(x); });
    BmpFile rle = eight;
    rle.compression = 1;
    rle.pixels = Bytes({4, 1, 0, 1});

    struct Case {
        const char* what;
        std::string file;
    };
    // Two of the sizes strain 32-bit arithmetic: -2147483648 has no positive counterpart there,
    // and 100000 * 100000 is 10000000000, more than 32 bits hold.
    const Case cases[] = {
        {"zero length", ""},
        {"only BM", "BM"},
        {"only the file header", title.substr(0, 14)},
        {"cut inside the info header", title.substr(0, 30)},
        {"only the headers", title.substr(0, 54)},
        {"cut inside the pixels", title.substr(0, title.size() / 2)},
        {"cut a byte short", title.substr(0, title.size() - 1)},
        {"pixel offset beyond the end", patched(title, 10, 1u << 20)},
        {"pixel offset at the end", patched(title, 10, static_cast<unsigned>(title.size()))},
        {"pixel offset inside the header", patched(small.Build(), 10, 20)},
        {"pixels so far on that the rows do not fit", patched(small.Build(), 10, 54 + 4)},
        {"RLE stream offset beyond the end", patched(rle.Build(), 10, 5000)},
        {"width 0", with(small, [](BmpFile& f) { f.width = 0; })},
        {"height 0", with(small, [](BmpFile& f) { f.height = 0; })},
        {"negative width", with(small, [](BmpFile& f) { f.width = -4; })},
        {"the lowest height", with(small, [](BmpFile& f) { f.height = -2147483647 - 1; })},
        {"100000 x 100000", with(small, [](BmpFile& f) { f.width = f.height = 100000; })},
        {"bit depth 0", with(small, [](BmpFile& f) { f.bits = 0; })},
        {"bit depth 2", with(small, [](BmpFile& f) { f.bits = 2; })},
        {"bit depth 64", with(small, [](BmpFile& f) { f.bits = 64; })},
        {"16 bits in a core header", with(small, [](BmpFile& f) { f.header = 12; f.bits = 16; })},
        {"header size 64", with(small, [](BmpFile& f) { f.header = 64; })},
        {"header size 0", with(small, [](BmpFile& f) { f.header = 0; })},
        {"header size larger than the file", patched(small.Build(), 14, 124)},
        {"JPEG inside", with(small, [](BmpFile& f) { f.compression = 4; })},
        {"PNG inside", with(small, [](BmpFile& f) { f.compression = 5; })},
        {"an unknown compression", with(small, [](BmpFile& f) { f.compression = 99; })},
        {"bit fields at 24 bits", with(small, [](BmpFile& f) { f.compression = 3; f.masks = {0xFF, 0xFF00, 0xFF0000}; })},
        {"bit fields cut off", with(Direct(2, 1, 32, [](int, int) { return 0u; }), [](BmpFile& f) {
             f.compression = 3;
             f.pixels.clear();
             f.offset = 54 + 8;
         })},
        {"RLE8 at 4 bits", with(rle, [](BmpFile& f) { f.bits = 4; f.palette = Palette(16); })},
        {"RLE4 at 8 bits", with(rle, [](BmpFile& f) { f.compression = 2; })},
        {"RLE top-down", with(rle, [](BmpFile& f) { f.height = -4; })},
        {"257 colours at 8 bits", with(eight, [](BmpFile& f) { f.colorsUsed = 257; f.palette = Palette(257); })},
        {"3 colours at 1 bit", with(eight, [](BmpFile& f) {
             f.bits = 1;
             f.colorsUsed = 3;
             f.palette = Palette(3);
             // Four one-bit pixels are padded to 4 bytes a row, so 16 bytes are all the pixels
             // need. That leaves the colour count, 3 where one bit can name 2, as the ground for
             // refusal.
             f.pixels = std::string(16, '\0');
         })},
        {"a palette past the end", patched(eight.Build().substr(0, 54 + 100), 10, 0)},
        {"a palette over the pixels", with(eight, [](BmpFile& f) { f.colorsUsed = 256; f.offset = 54 + 64; })},
        {"a PNG named .bmp", "\x89PNG\r\n\x1a\n" + std::string(100, '\0')},
        {"a GIF named .bmp", "GIF89a" + std::string(100, '\0')},
        {"a JPEG named .bmp", "\xFF\xD8\xFF\xE0" + std::string(100, '\0')},
        {"an icon named .bmp", std::string("\0\0\1\0\1\0", 6) + std::string(100, '\0')},
        {"an OS/2 bitmap array", "BA" + title.substr(2)},
        {"text", "This is not a picture.\r\n"},
    };
    for (const Case& c : cases) {
        // Starts out holding a pixel, since a refusal must also empty the bitmap; with an empty
        // one the two checks below would pass even if the reader left it alone.
        Bitmap out(1, 1, 0x123456);
        EXPECT_FALSE(Decode(c.file, out)) << c.what;
        EXPECT_EQ(out.width, 0) << c.what;
        EXPECT_TRUE(out.pixels.empty()) << c.what;
    }
}

TEST(DecodeBmp, TheLimitIsSixteenMillionPixels) {
    BmpFile f;
    f.width = 4096;
    f.height = 4096;
    f.bits = 1;
    f.palette = {0x000000, 0xFFFFFF};
    // One-bit rows of 4096 pixels take 512 bytes. 0x0F is 00001111 with the leftmost pixel in the
    // top bit, so x 0 to 3 are black and 4 to 7 white, as the two pixels checked show.
    f.pixels = std::string(4096 / 8 * 4096, '\x0F');
    Bitmap out;
    ASSERT_TRUE(Decode(f.Build(), out));
    EXPECT_EQ(out.At(4, 4095), 0xFFFFFFu);
    EXPECT_EQ(out.At(3, 0), 0u);
    f.width = 4097;
    // 4097 bits need 513 bytes, padded to 516. The pixels are all supplied, so only their count,
    // 4096 over the limit of 16777216, can cause the refusal.
    f.pixels = std::string(516 * 4096, '\x0F');
    EXPECT_FALSE(Decode(f.Build(), out));
}

// LoadPicture on the sim reads through the toolkit's files, as the real back
// end does: in-memory files, and no more than the largest picture's worth.
class LoadPictureTest : public ::testing::Test {
protected:
    void SetUp() override { sim::Reset(); }
    void TearDown() override { sim::Reset(); }
};

TEST_F(LoadPictureTest, ReadsThroughTheToolkitsFilesAndRecordsOnlyTheLoad) {
    sim::World& w = sim::TheWorld();
    w.AddFile("D:\\menu\\top.bmp", Direct(3, -2, 24, [](int x, int y) { return Rgb(x, y); }).Build());
    // Asks for the file in other letter case than it was added in, so the lookup must ignore case
    // as Windows does.
    tk::PictureRef p = tk::LoadPicture("d:\\MENU\\top.bmp");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Width(), 3);
    EXPECT_EQ(p->Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(p->Pixel(x, y), Rgb(x, y));
    EXPECT_EQ(w.Count("LoadPicture"), 1);
    EXPECT_EQ(w.Count("OpenInput"), 0);
}

TEST_F(LoadPictureTest, AFileLongerThanAnyPictureIsRefused) {
    sim::World& w = sim::TheWorld();
    const std::string good = Direct(3, 2, 24, [](int x, int y) { return Rgb(x, y); }).Build();
    // Zeros after the pixels do no harm to a BMP, so they bring the file to exactly
    // kMaxBmpFileBytes; the second file is one byte longer and differs in nothing else.
    w.AddFile("D:\\fits.bmp", good + std::string(tk::kMaxBmpFileBytes - good.size(), '\0'));
    w.AddFile("D:\\long.bmp", good + std::string(tk::kMaxBmpFileBytes - good.size() + 1, '\0'));
    EXPECT_TRUE(tk::LoadPicture("D:\\fits.bmp"));
    EXPECT_FALSE(tk::LoadPicture("D:\\long.bmp"));
}

}  // namespace
