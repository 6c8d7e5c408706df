// hal::Style: the look of a run of text: its colour, as a pixel value of the surface's model.
#ifndef HAL_STYLE_H
#define HAL_STYLE_H

#include "hal/zaze/ColourData.h"

namespace hal {

class Style {
public:
    Style() : m_colour(0) {}
    explicit Style(const zaze::ColourData& colour) : m_colour(colour) {}

    const zaze::ColourData& colour() const { return m_colour; }

private:
    zaze::ColourData m_colour;
};

}  // namespace hal

#endif
