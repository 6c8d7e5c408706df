#include "utilities/UPoint.h"

#include "utilities/USize.h"

// Scales the point by a size: x by the width, y by the height.
UPoint& UPoint::operator*=(const USize& size) {
    x *= size.width;
    y *= size.height;
    return *this;
}
