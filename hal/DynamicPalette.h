// hal::DynamicPalette: a palette that may own its colour array. An owned array is freed (as an
// array) by free(), on reassignment and by the destructor; a used one (use()) never is. Every
// operation that cannot allocate returns false and leaves the palette empty.
#ifndef HAL_DYNAMICPALETTE_H
#define HAL_DYNAMICPALETTE_H

#include "hal/StaticPalette.h"

namespace hal {

class DynamicPalette : public StaticPalette {
public:
    DynamicPalette() : m_owned(true) {}
    DynamicPalette(const DynamicPalette& other);
    DynamicPalette& operator=(const DynamicPalette& other);
    ~DynamicPalette() override;

    // Frees an owned array; the palette becomes empty and owning.
    bool free();
    // n transparent black colours, owned (an owned array of exactly n is kept as it is).
    bool allocate(unsigned count);
    // An owned copy of another palette's colours (copying itself changes nothing).
    bool copy(const AnyPalette& other);
    // An owned copy of count colours; its own array with the same count changes nothing. Null
    // colours with a count fail.
    bool copy(const zaze::Colour* colours, unsigned count);
    // Takes the caller's array (allocated with new[]) and owns it; zero colours are not taken.
    bool adopt(zaze::Colour* colours, unsigned count);
    // Refers to the caller's array without owning it.
    bool use(const zaze::Colour* colours, unsigned count);

    bool owned() const { return m_owned; }

private:
    bool m_owned;
};

}  // namespace hal

#endif
