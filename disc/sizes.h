// The menu window's size and its title area's, in twips as the window is
// laid out and in pixels at 15 twips a pixel (96 dots an inch), the size a
// picture is drawn for.
#pragma once

namespace disc {

constexpr int kTwipsPerPixel = 15;

constexpr int kWindowWidthTwips = 2850;
constexpr int kWindowHeightTwips = 3090;
constexpr int kWindowWidth = kWindowWidthTwips / kTwipsPerPixel;    // 190
constexpr int kWindowHeight = kWindowHeightTwips / kTwipsPerPixel;  // 206

constexpr int kTitleWidthTwips = 2640;
constexpr int kTitleHeightTwips = 1095;
constexpr int kTitleWidth = kTitleWidthTwips / kTwipsPerPixel;    // 176
constexpr int kTitleHeight = kTitleHeightTwips / kTwipsPerPixel;  // 73

}  // namespace disc
