// The menu's ten stored pictures, drawn from fixed rules.
#pragma once

#include "toolkit/types.h"

namespace menu {

enum class FaceLook { Normal, Highlighted, Pressed, Lit };   // SPic(0..3), 163 x 17
enum class TabLook { Yellow, Cream, Red };                    // Image2(1..3), 9 x 17
enum class ExitLook { Normal, Highlighted, Pressed };         // Image4(0..2), 9 x 81

tk::Bitmap DrawButtonFace(FaceLook look);
tk::Bitmap DrawBrowseTab(TabLook look);
tk::Bitmap DrawExitBar(ExitLook look);

}  // namespace menu
