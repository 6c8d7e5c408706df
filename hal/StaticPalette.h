// hal::StaticPalette: a palette over a caller's colour array, which it never frees. A null array
// or a count of 0 is the empty palette.
#ifndef HAL_STATICPALETTE_H
#define HAL_STATICPALETTE_H

#include "hal/AnyPalette.h"

namespace hal {

class StaticPalette : public AnyPalette {
public:
    StaticPalette() : m_colours(nullptr), m_count(0) {}
    StaticPalette(const zaze::Colour* colours, unsigned count) { set(colours, count); }

    bool isEmpty() const override { return m_colours == nullptr || m_count == 0; }
    unsigned size() const override { return m_count; }
    bool isValidIndex(unsigned char index) const override { return m_colours != nullptr && index < m_count; }
    zaze::Colour operator[](unsigned char index) const override { return m_colours[index]; }
    // By the sum of squared differences of red, green, blue and alpha; the first entry below 65
    // ends the search, equal distances keep the lower index. An empty palette gives 0 and leaves
    // out untouched.
    unsigned char nearest(const zaze::Colour& colour, zaze::Colour* out) const override;

    // Equal when the counts are equal and the arrays are the same or equal colour by colour.
    bool compare(const zaze::Colour* colours, unsigned count) const;
    bool operator==(const StaticPalette& other) const { return compare(other.m_colours, other.m_count); }
    bool operator!=(const StaticPalette& other) const { return !compare(other.m_colours, other.m_count); }

    const zaze::Colour* colours() const { return m_colours; }

protected:
    void set(const zaze::Colour* colours, unsigned count) {
        bool empty = colours == nullptr || count == 0;
        m_colours = empty ? nullptr : colours;
        m_count = empty ? 0 : count;
    }

private:
    const zaze::Colour* m_colours;
    unsigned m_count;
};

}  // namespace hal

#endif
