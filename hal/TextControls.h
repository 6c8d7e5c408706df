// hal::TextControls: the parameters of one text layout, copied into the layout and into every
// text command made from it: the box's margins, line and character spacing, the colours, the
// justifications, the display the logical space is scaled to, wrapping, clipping, the cursor and
// whether the text holds markup.
#ifndef HAL_TEXTCONTROLS_H
#define HAL_TEXTCONTROLS_H

#include "hal/CursorStyle.h"
#include "hal/TextEnumerations.h"
#include "hal/zaze/ColourData.h"
#include "utilities/URect.h"

namespace hal {

class TextControls {
public:
    // margins: the left, top, right and bottom insets of the text box (its four fields); line
    // spacing in logical pixels; character spacing in 1/256 of a logical pixel; the cursor style
    // is copied when given, else no cursor; the cursor position counts characters.
    TextControls(const URect& margins, int lineSpacing, int charSpacing, const zaze::ColourData& textColour,
                 const zaze::ColourData& backgroundColour, direction textDirection, justification horizontal,
                 justification vertical, unsigned outputWidth, unsigned outputHeight, bool wrap, CharClipping clipping,
                 const CursorStyle* cursor, int cursorPosition, bool markup, int verticalTolerance);

    const URect& margins() const { return m_margins; }
    int lineSpacing() const { return m_lineSpacing; }
    int charSpacing() const { return m_charSpacing; }
    const zaze::ColourData& textColour() const { return m_textColour; }
    const zaze::ColourData& backgroundColour() const { return m_backgroundColour; }
    direction textDirection() const { return m_direction; }
    justification horizontalJustification() const { return m_horizontal; }
    justification verticalJustification() const { return m_vertical; }
    unsigned outputWidth() const { return m_outputWidth; }
    unsigned outputHeight() const { return m_outputHeight; }
    bool wrap() const { return m_wrap; }
    CharClipping clipping() const { return m_clipping; }
    const CursorStyle& cursorStyle() const { return m_cursor; }
    int cursorPosition() const { return m_cursorPosition; }
    bool markup() const { return m_markup; }
    int verticalTolerance() const { return m_verticalTolerance; }

    // Whether a cursor is drawn at all (a style other than "no cursor").
    bool cursorShown() const { return m_cursor.type != cursor_none; }
    // The character spacing in output pixels: 45 x s / 14336 rounded away from zero, then scaled
    // from 720 to the output width (truncated, keeping the sign).
    int charSpacingInPixels() const;

private:
    URect m_margins;
    int m_lineSpacing;
    int m_charSpacing;
    zaze::ColourData m_textColour;
    zaze::ColourData m_backgroundColour;
    direction m_direction;
    justification m_horizontal;
    justification m_vertical;
    unsigned m_outputWidth;
    unsigned m_outputHeight;
    bool m_wrap;
    CharClipping m_clipping;
    CursorStyle m_cursor;
    int m_cursorPosition;
    bool m_markup;
    int m_verticalTolerance;
};

}  // namespace hal

#endif
