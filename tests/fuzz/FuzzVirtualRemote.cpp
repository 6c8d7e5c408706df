#include "tests/fuzz/FuzzTargets.h"

#include "porting/system/zaz_keys.h"
#include "porting/system/zaz_virtual_remote.h"

#include <algorithm>

// Input: what a phone application sends: read as a key code text, as pointer records of 12
// characters one after another, and as a discovery datagram.
unsigned fuzzVirtualRemote(const uint8_t* data, size_t size) {
    static const bool filled = [] {
        // Some codes in the virtual-remote table, as the PC profile gives them.
        for (unsigned i = 0; i < ZAZ_PROFILE_KEY_COUNT; ++i) zaz_vr_set_code(i, static_cast<int32_t>(1000 + i));
        return true;
    }();
    (void)filled;
    const char* text = reinterpret_cast<const char*>(data);
    size_t datagram = std::min<size_t>(size, 99);
    unsigned h = static_cast<unsigned>(zaz_vr_key_of_text(text, datagram));
    for (size_t at = 0; at + ZAZ_VR_POINTER_RECORD <= size; at += ZAZ_VR_POINTER_RECORD) {
        int x = 0;
        int y = 0;
        zaz_vr_pointer_moves(text + at, &x, &y);
        h = h * 31u + static_cast<unsigned>(x) * 7u + static_cast<unsigned>(y);
    }
    char answer[100];
    size_t length = zaz_vr_discovery_answer(text, datagram, 4660, answer);
    for (size_t i = 0; i < length; ++i) h = h * 31u + static_cast<unsigned char>(answer[i]);
    return h;
}
