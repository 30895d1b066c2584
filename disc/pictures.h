// The menu's ten stored pictures, drawn from fixed rules.
//
// Each is designed at the size it has on a screen of 96 pixels an inch and
// can be drawn at any size: the design's own gives it pixel for pixel, any
// other the same design to that scale, sharp (see pictures.cpp).
#pragma once

#include "toolkit/types.h"

namespace disc {

struct PixelSize {
    int width, height;
};

enum class FaceLook { Normal, Highlighted, Pressed, Lit };   // SPic(0..3)
enum class TabLook { Yellow, Cream, Red };                    // Image2(1..3)
enum class ExitLook { Normal, Highlighted, Pressed };         // Image4(0..2)

// The designs' own sizes.
constexpr PixelSize kFaceSize = {163, 17};
constexpr PixelSize kTabSize = {9, 17};
constexpr PixelSize kExitBarSize = {9, 81};

// An empty bitmap for a size that is not positive.
tk::Bitmap DrawButtonFace(FaceLook look, int width = kFaceSize.width,
                          int height = kFaceSize.height);
tk::Bitmap DrawBrowseTab(TabLook look, int width = kTabSize.width, int height = kTabSize.height);
tk::Bitmap DrawExitBar(ExitLook look, int width = kExitBarSize.width,
                       int height = kExitBarSize.height);

}  // namespace disc
