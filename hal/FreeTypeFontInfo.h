// The FreeType font information string of the UI's font resources: "F", "T", the version "1",
// the size in pixels as an unsigned byte, then two flags ("1" for true, anything else for false):
// greyscale and hinting.
#ifndef HAL_FREETYPEFONTINFO_H
#define HAL_FREETYPEFONTINFO_H

namespace hal {

// False, nothing stored, unless the string starts "FT1".
bool decodeFreeTypeFontInfoString(const unsigned char* info, int& size, bool& first, bool& second);

}  // namespace hal

#endif
