// hal::Pen: the colours and line width a draw command uses, copied into every command. The line
// style is kept for the client; the commands of this layer draw solid lines whatever it is.
#ifndef HAL_PEN_H
#define HAL_PEN_H

#include "hal/zaze/ColourData.h"

namespace hal {

class Pen {
public:
    typedef int line_style;

    Pen(const zaze::ColourData& line, const zaze::ColourData& fill, unsigned char width, bool filled, line_style style)
        : m_line(line), m_fill(fill), m_width(width), m_filled(filled), m_style(style) {}

    const zaze::ColourData& lineColour() const { return m_line; }
    const zaze::ColourData& fillColour() const { return m_fill; }
    // The line width in pixels; 0 draws no outline.
    unsigned char getWidth() const { return m_width; }
    bool isFilled() const { return m_filled; }
    line_style getLineStyle() const { return m_style; }

private:
    zaze::ColourData m_line;
    zaze::ColourData m_fill;
    unsigned char m_width;
    bool m_filled;
    line_style m_style;
};

}  // namespace hal

#endif
