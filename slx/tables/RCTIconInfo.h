// RCTIconInfo: one icon of a related content table: its id, position (coordinate system 255
// without one), type and bytes, the bytes shared through a counted reference (null until
// stored).
#ifndef SLX_RCTICONINFO_H
#define SLX_RCTICONINFO_H

#include "utilities/CountedPointerOfquolt_String.h"
#include "utilities/UString.h"

struct RCTIconInfo {
    RCTIconInfo() : iconId(0), coordinateSystem(255), horizontalOrigin(0), verticalOrigin(0) {}

    unsigned char iconId;
    int coordinateSystem;
    int horizontalOrigin;
    int verticalOrigin;
    UString iconType;
    CountedPointerOfquolt_String iconData;
};

#endif
