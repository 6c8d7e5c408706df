// zaze::ColourData: one pixel value in some colour model: a palette index in bits 0-7 (CLUT8),
// A4R4G4B4 in bits 0-15 (ARGB4444) or A8R8G8B8 (ARGB8888). Which model it is in is the holder's
// knowledge; equality compares the value.
#ifndef HAL_ZAZE_COLOURDATA_H
#define HAL_ZAZE_COLOURDATA_H

#include <cstdint>

namespace zaze {

class ColourData {
public:
    ColourData() : m_value(0) {}
    ColourData(uint32_t value) : m_value(value) {}

    uint32_t value() const { return m_value; }
    bool operator==(const ColourData& other) const { return m_value == other.m_value; }
    bool operator!=(const ColourData& other) const { return m_value != other.m_value; }

private:
    uint32_t m_value;
};

}  // namespace zaze

#endif
