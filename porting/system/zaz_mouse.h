// Mouse events of the porting layer: the record a mouse report carries to the middleware.
#ifndef PORTING_SYSTEM_ZAZ_MOUSE_H
#define PORTING_SYSTEM_ZAZ_MOUSE_H

#include <cstdint>

// One mouse report, passed by value: its kind (0 mouse attached, 1 mouse removed, 2 a move or a
// button) and five words whose meaning the kind gives (0 for the two device reports).
struct ZAZ_MouseEventData {
    int32_t type;
    int32_t data[5];
};

#endif
