#include "utilities/QuoltNetAddress.h"

#include <cstdio>
#include <cstring>

bool quolt_aton(const char* text, unsigned* address) {
    if (text == nullptr || address == nullptr) return false;
    unsigned char bytes[4];
    const char* p = text;
    for (int field = 0; field < 4; ++field) {
        if (field > 0) {
            if (*p != '.') return false;
            ++p;
        }
        unsigned value = 0;
        int digits = 0;
        while (*p >= '0' && *p <= '9') {
            if (++digits > 3) return false;
            value = value * 10 + static_cast<unsigned>(*p - '0');
            ++p;
        }
        if (digits == 0 || value > 255) return false;
        bytes[field] = static_cast<unsigned char>(value);
    }
    if (*p != '\0') return false;
    memcpy(address, bytes, sizeof bytes);
    return true;
}

int quolt_inet_ntoa_r(unsigned address, char* buffer) {
    unsigned char bytes[4];
    memcpy(bytes, &address, sizeof bytes);
    return snprintf(buffer, 16, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
}
