#pragma once

// The program's window sizes and positions are in twips (1440 to the inch), at a fixed
// 15 twips to a pixel whatever the screen.
inline constexpr int TwipsPerPixel = 15;
