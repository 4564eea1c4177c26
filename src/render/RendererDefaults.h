#pragma once
// Where Debian's fonts-dejavu-core puts the fonts the HUD uses.
namespace render {

inline constexpr const char* kDefaultBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr const char* kDefaultRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace render
