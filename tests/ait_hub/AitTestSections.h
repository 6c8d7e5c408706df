// AIT sections made for tests.
#ifndef TESTS_AIT_HUB_AITTESTSECTIONS_H
#define TESTS_AIT_HUB_AITTESTSECTIONS_H

#include <cstdint>
#include <vector>

namespace aittest {

typedef std::vector<unsigned char> Bytes;

// An AIT section: table id 0x74, HbbTV application type, the common descriptors given, an empty
// application loop and a CRC of zeros (not checked here).
inline Bytes aitSection(unsigned version, unsigned number, unsigned last, const Bytes& common = Bytes(),
                        bool current = true) {
    Bytes s = {0x74, 0, 0, 0x00, 0x10, uint8_t(0xC0 | (version << 1) | (current ? 1 : 0)), uint8_t(number),
               uint8_t(last), uint8_t(0xF0 | (common.size() >> 8)), uint8_t(common.size())};
    s.insert(s.end(), common.begin(), common.end());
    s.insert(s.end(), {0xF0, 0x00, 0, 0, 0, 0});
    unsigned length = unsigned(s.size()) - 3;
    s[1] = uint8_t(0xB0 | (length >> 8));
    s[2] = uint8_t(length);
    return s;
}

}  // namespace aittest

#endif
