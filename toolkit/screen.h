// The screen, in twips, and its twips-per-pixel factors.
#pragma once

namespace tk {

double ScreenWidth();      // twips
double ScreenHeight();     // twips
double TwipsPerPixelX();
double TwipsPerPixelY();
// Twips as whole screen pixels on the axis's own factor, half to even.
int PixelsX(double twips);
int PixelsY(double twips);

}  // namespace tk
