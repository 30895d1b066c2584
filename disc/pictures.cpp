// The ten stored pictures are drawn at start-up instead of being shipped as
// bitmaps: a few loops are far smaller than ten 24-bit images, and the looks
// follow simple shading rules (nested rings, row ramps).
//
// Every picture starts as solid black, so the 1-pixel outline and the black
// separators are simply the pixels no rule paints over.
//
// Each picture is designed at a fixed size in pixels, the size it has on a
// screen of 96 pixels an inch. On a finer screen it is drawn again at the
// size the screen gives its place, from the same rules: every pixel shows
// the design pixel under its centre, so the outline, the separators, the
// caps' rings, the cushions and the arrowhead keep their shapes, grown
// without blur; the row ramps of the tubes are worked out for each row of
// the larger picture, between the design's rows, so they stay smooth; and
// the fine textures (the tube's brushed columns, the light dither of the
// normal caps) stay one pixel fine. At the design's own size this is the
// design, pixel for pixel.
#include "disc/pictures.h"

#include <initializer_list>

namespace disc {
namespace {

using tk::Bitmap;
using tk::Color;

constexpr Color kBlack = 0x000000;
constexpr Color kBlue = 0x0000FF;

int Min(int a, int b) { return a < b ? a : b; }

// The colour num/den of the way from a to b, each channel rounded to nearest.
Color Mix(Color a, Color b, int num, int den) {
    int r = (tk::RedOf(a) * (den - num) + tk::RedOf(b) * num + den / 2) / den;
    int g = (tk::GreenOf(a) * (den - num) + tk::GreenOf(b) * num + den / 2) / den;
    int bl = (tk::BlueOf(a) * (den - num) + tk::BlueOf(b) * num + den / 2) / den;
    return tk::MakeColor(r, g, bl);
}

// One step (8 levels, the resolution the shades were picked at) darker.
Color StepDarker(Color c) {
    int r = tk::RedOf(c) - 8, g = tk::GreenOf(c) - 8, b = tk::BlueOf(c) - 8;
    return tk::MakeColor(r < 0 ? 0 : r, g < 0 ? 0 : g, b < 0 ? 0 : b);
}

// ---- Button face --------------------------------------------------------

// Shades listed from the rim (or outermost ring) inwards. The khaki and red
// ones serve both the face caps and the tab and exit bar caps.
const Color kKhakiShades[8] = {0x6F6860, 0x808070, 0x909080, 0xAFA89F,
                               0xC0C0AF, 0xDFD8C0, 0xEFE8D0, 0xFFF8E0};
const Color kRedShades[8] = {0x200000, 0x400000, 0x600000, 0x800000,
                             0x9F0000, 0xBF0000, 0xDF0000, 0xFF0000};
const Color kPressedCap[8] = {0x002000, 0x004000, 0x006000, 0x008000,
                              0x009F00, 0x00BF00, 0x00DF00, 0x00FF00};
const Color kLitCap[8] = {0x002000, 0x004000, 0x006000, 0x008000,
                          0x009800, 0x00B800, 0x00D800, 0x00F800};

// Cap ring colours by FaceLook.
const Color* const kCapRings[4] = {kKhakiShades, kRedShades, kPressedCap, kLitCap};

constexpr int kFaceW = kFaceSize.width, kFaceH = kFaceSize.height;

// Cap pixel at depth d (1 = next to the outline, 8 = next to the separator)
// in row y. Ring k is column k from row k to row 16 - k plus the rows k and
// 16 - k from column k inwards, so the ring is the smallest of the distances
// to the outer, top and bottom edges.
//
// The normal (khaki) look is lit a little from below: its lower half is laid
// out as if the centre sat between rows 8 and 9, so the brightest shade
// covers both rows and every lower horizontal ring run is one shade lighter
// than its upper twin (row 15 takes ring 2). Its in-between rings 2 to 7 get
// a light checkerboard dither, every other pixel a quarter of the way to the
// next brighter ring; rings 1 and 8 stay solid so the dark rim and the
// highlight keep their exact colours. `odd` says which of the dither's two
// kinds of pixel this one is: at the design's size, those where d + y is odd.
Color CapPixel(FaceLook look, int d, int y, bool odd) {
    const Color* rings = kCapRings[static_cast<int>(look)];
    bool khaki = look == FaceLook::Normal;
    int ring = Min(d, Min(y, (khaki ? 17 : 16) - y));
    Color c = rings[ring - 1];
    if (khaki && ring > 1 && ring < 8 && odd) c = Mix(c, rings[ring], 1, 4);
    return c;
}

// ---- Cushions and pyramids (browse tab, exit bar caps) ------------------
//
// Both are 7 pixels wide and shaded like a pyramid seen from above: each
// pixel's closeness to the brightest block is measured separately towards
// each side, scaled so that every rim pixel is 0 and the block is 1, and the
// smaller of the across and down values picks the colour. Equal values form
// nested rectangles even though the block need not sit in the middle. Between
// the listed shades the colour is interpolated, so the narrow sides (four
// columns against eight rows) still get an even ramp.

struct Frac {
    int num, den;
};

// The colour at fraction t along n evenly spaced shades.
Color Along(const Color* shades, int n, Frac t) {
    int scaled = (n - 1) * t.num;
    int i = scaled / t.den, rem = scaled % t.den;
    return rem ? Mix(shades[i], shades[i + 1], rem, t.den) : shades[i];
}

// Closeness of p to the block lo..hi on a line running 1..last.
Frac Closeness(int p, int lo, int hi, int last) {
    if (p < lo) return {p - 1, lo - 1};
    if (p > hi) return {last - p, last - hi};
    return {1, 1};
}

struct Cushion {
    int height;
    int left, right, top, bottom;   // the brightest block, in cushion pixels from 1
    const Color* upper;             // shades from the top rim to the block
    int upperCount;
    const Color* lower;             // shades from the bottom rim to the block
    int lowerCount;
};

void DrawCushion(Bitmap& bmp, int top, const Cushion& k, Color mask = 0xFFFFFF) {
    for (int y = 1; y <= k.height; ++y) {
        Frac down = Closeness(y, k.top, k.bottom, k.height);
        for (int x = 1; x <= 7; ++x) {
            Frac across = Closeness(x, k.left, k.right, 7);
            Frac t = across.num * down.den < down.num * across.den ? across : down;
            Color c = y <= k.top ? Along(k.upper, k.upperCount, t)
                                 : Along(k.lower, k.lowerCount, t);
            bmp.Set(x, top + y - 1, c & mask);
        }
    }
}

const Color kYellowShades[8] = {0x404000, 0x606000, 0x808000, 0x9F9800,
                                0xB0B000, 0xCFC800, 0xE0E000, 0xFFF800};
const Color kGreenShades[7] = {0x002800, 0x005700, 0x008000, 0x009F00,
                               0x00BF00, 0x00DF00, 0x00FF00};
const Color kKhakiLower[2] = {0x707060, 0xFFF8E0};

// The khaki-to-cream cushion is lit from below and to the right: its bright
// 2 x 2 block sits just right of and below the middle pixel.
const Cushion kKhaki = {15, 4, 5, 8, 9, kKhakiShades, 8, kKhakiLower, 2};
const Cushion kYellow = {15, 4, 4, 8, 8, kYellowShades, 8, kYellowShades, 8};
const Cushion kRedPyramid = {15, 4, 4, 8, 8, kRedShades, 8, kRedShades, 8};
const Cushion kGreenPyramid = {13, 4, 4, 7, 7, kGreenShades, 7, kGreenShades, 7};

// ---- The designs at their own size ---------------------------------------

Bitmap DesignFace(FaceLook look) {
    Bitmap bmp(kFaceW, kFaceH, kBlack);
    for (int y = 1; y <= 15; ++y) {
        for (int d = 1; d <= 8; ++d) {
            Color c = CapPixel(look, d, y, (d + y) & 1);
            bmp.Set(d, y, c);
            bmp.Set(kFaceW - 1 - d, y, c);  // the right cap mirrors the left
        }
    }

    // Tube: one ramp shade per row on the even columns; the odd columns are
    // a step darker, which gives the brushed texture.
    bool sunken = look == FaceLook::Pressed;
    Color first = sunken ? 0xF0F0F0 : 0x6F686F;
    Color middle = sunken ? 0x505850 : 0xFFF8FF;  // rows 8 and 9
    Color last = sunken ? 0xDFD8DF : 0x808080;
    for (int y = 1; y <= 15; ++y) {
        Color even = y <= 8 ? Mix(first, middle, y - 1, 7) : Mix(middle, last, y - 9, 6);
        Color odd = StepDarker(even);
        for (int x = 10; x <= 152; ++x) bmp.Set(x, y, (x & 1) ? odd : even);
    }
    return bmp;
}

Bitmap DesignTab(TabLook look) {
    Bitmap bmp(kTabSize.width, kTabSize.height, kBlack);
    if (look == TabLook::Yellow)
        DrawCushion(bmp, 1, kYellow);
    else
        DrawCushion(bmp, 1, kKhaki, look == TabLook::Red ? 0xFF0000 : 0xFFFFFF);
    return bmp;
}

Bitmap DesignExitBar(ExitLook look) {
    Bitmap bmp(kExitBarSize.width, kExitBarSize.height, kBlack);
    bool pressed = look == ExitLook::Pressed;
    for (int top : {1, 65}) {
        if (look == ExitLook::Normal)
            DrawCushion(bmp, top, kKhaki);
        else if (look == ExitLook::Highlighted)
            DrawCushion(bmp, top, kRedPyramid);
        else
            DrawCushion(bmp, top + 1, kGreenPyramid);  // pushed in: one pixel smaller
    }

    // Tube rows 16..64: the ramp peaks on the plateau of rows 38 to 43.
    Color end = pressed ? 0xB0B7B0 : 0x505850;
    Color peak = pressed ? 0x000700 : 0xFFF8FF;
    for (int y = 16; y <= 64; ++y) {
        Color c = y <= 38 ? Mix(end, peak, y - 16, 22)
                  : y <= 43 ? peak
                            : Mix(peak, end, y - 43, 21);
        for (int x = 1; x <= 7; ++x) bmp.Set(x, y, c);
    }

    // Arrowhead pointing right: rows 34..40, 1, 2, 3, 4, 3, 2, 1 wide.
    for (int y = 34; y <= 40; ++y) {
        int width = 4 - (y < 37 ? 37 - y : y - 37);
        for (int x = 2; x < 2 + width; ++x) bmp.Set(x, y, kBlue);
    }
    return bmp;
}

// ---- Drawing a design at another size ------------------------------------

// One axis of a design of `cells` pixels drawn over `pixels` pixels.
struct Axis {
    int cells, pixels;

    // The design pixel under the centre of pixel i.
    int Cell(int i) const { return (2 * i + 1) * cells / (2 * pixels); }

    // The colour of a ramp that the design shades one value per row (or
    // column), read along line `along` of the design at the centre of
    // pixel i: between the two design rows around it, in proportion, and
    // held at the ramp's own first and last rows.
    Color Ramp(const Bitmap& design, int along, int i, int first, int last) const {
        // The centre of pixel i in design rows, as pos / den: design row r
        // has its centre at r.
        const int den = 2 * pixels;
        const int pos = (2 * i + 1) * cells - pixels;
        if (pos <= first * den) return design.At(along, first);
        if (pos >= last * den) return design.At(along, last);
        const int row = pos / den, rem = pos % den;
        Color here = design.At(along, row);
        return rem ? Mix(here, design.At(along, row + 1), rem, den) : here;
    }
};

// Every pixel the design pixel under its centre: what is not a ramp nor a
// fine texture.
Bitmap Grown(const Bitmap& design, int width, int height) {
    if (width == design.width && height == design.height) return design;
    Bitmap bmp(width, height, kBlack);
    const Axis across{design.width, width}, down{design.height, height};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bmp.Set(x, y, design.At(across.Cell(x), down.Cell(y)));
    return bmp;
}

}  // namespace

tk::Bitmap DrawButtonFace(FaceLook look, int width, int height) {
    if (width <= 0 || height <= 0) return Bitmap();
    const Bitmap design = DesignFace(look);
    Bitmap bmp = Grown(design, width, height);
    const Axis across{kFaceW, width}, down{kFaceH, height};
    for (int y = 0; y < height; ++y) {
        const int row = down.Cell(y);
        if (row < 1 || row > 15) continue;  // the outline
        // The tube's ramp for this row, its even columns' shade.
        const Color even = down.Ramp(design, 10, y, 1, 15);
        for (int x = 0; x < width; ++x) {
            const int column = across.Cell(x);
            if (column >= 10 && column <= 152) {
                bmp.Set(x, y, (x & 1) ? StepDarker(even) : even);
            } else if (column >= 1 && column <= 8) {
                bmp.Set(x, y, CapPixel(look, column, row, (x + y) & 1));
            } else if (column >= kFaceW - 9 && column <= kFaceW - 2) {
                // Mirrored, dither included, from the right-hand edge.
                bmp.Set(x, y, CapPixel(look, kFaceW - 1 - column, row, (width - 1 - x + y) & 1));
            }
        }
    }
    return bmp;
}

tk::Bitmap DrawBrowseTab(TabLook look, int width, int height) {
    if (width <= 0 || height <= 0) return Bitmap();
    return Grown(DesignTab(look), width, height);
}

tk::Bitmap DrawExitBar(ExitLook look, int width, int height) {
    if (width <= 0 || height <= 0) return Bitmap();
    const Bitmap design = DesignExitBar(look);
    Bitmap bmp = Grown(design, width, height);
    const Axis across{kExitBarSize.width, width}, down{kExitBarSize.height, height};
    for (int y = 0; y < height; ++y) {
        const int row = down.Cell(y);
        if (row < 16 || row > 64) continue;  // the caps and the outline
        // Column 1 is tube in every row: the arrowhead begins at column 2.
        const Color tube = down.Ramp(design, 1, y, 16, 64);
        for (int x = 0; x < width; ++x) {
            const int column = across.Cell(x);
            if (column < 1 || column > 7 || design.At(column, row) == kBlue) continue;
            bmp.Set(x, y, tube);
        }
    }
    return bmp;
}

}  // namespace disc
