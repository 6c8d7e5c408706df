/*
 * Checks the three-byte prefix in order, then reads fixed positions: a fourth byte of 24 gives
 * size 24.
 */
#include "hal/FreeTypeFontInfo.h"

namespace hal {

bool decodeFreeTypeFontInfoString(const unsigned char* info, int& size, bool& first, bool& second) {
    if (info == nullptr || info[0] != 'F' || info[1] != 'T' || info[2] != '1') return false;
    size = info[3];
    first = info[4] == '1';
    second = info[5] == '1';
    return true;
}

}  // namespace hal
