#include "freeview_playback/CridHash.h"

#include <cstdint>

namespace {

int foldedByte(char c) {
    signed char s = static_cast<signed char>(c);
    if (s >= 'A' && s <= 'Z') s = static_cast<signed char>(s - 'A' + 'a');
    return s;
}

}  // namespace

int cridHash(const char* text, int seed) {
    uint32_t h = static_cast<uint32_t>(seed);
    if (text != nullptr) {
        for (const char* p = text; *p != '\0'; ++p) h = h * 65599u + static_cast<uint32_t>(foldedByte(*p));
    }
    int32_t value = static_cast<int32_t>(h);
    if (value == INT32_MIN) return value;
    return value < 0 ? -value : value;
}

namespace crids {

unsigned bucketOf(int key, unsigned count) {
    int64_t magnitude = key < 0 ? -static_cast<int64_t>(key) : key;
    return static_cast<unsigned>(magnitude % count);
}

bool sameFolded(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (foldedByte(*a) != foldedByte(*b)) return false;
        if (*a == '\0') return true;
    }
}

bool sameFolded(const char* a, const char* b, unsigned length) {
    for (unsigned i = 0; i < length; ++i) {
        if (a[i] == '\0' || foldedByte(a[i]) != foldedByte(b[i])) return false;
    }
    return a[length] == '\0';
}

}  // namespace crids
