/*
 * Stores the settings of one text layout by value and converts the character spacing to output
 * pixels.
 */
#include "hal/TextControls.h"

#include "hal/TextArithmetic.h"

namespace hal {

TextControls::TextControls(const URect& margins, int lineSpacing, int charSpacing, const zaze::ColourData& textColour,
                           const zaze::ColourData& backgroundColour, direction textDirection, justification horizontal,
                           justification vertical, unsigned outputWidth, unsigned outputHeight, bool wrap,
                           CharClipping clipping, const CursorStyle* cursor, int cursorPosition, bool markup,
                           int verticalTolerance)
    : m_margins(margins), m_lineSpacing(lineSpacing), m_charSpacing(charSpacing), m_textColour(textColour),
      m_backgroundColour(backgroundColour), m_direction(textDirection), m_horizontal(horizontal), m_vertical(vertical),
      m_outputWidth(outputWidth), m_outputHeight(outputHeight), m_wrap(wrap), m_clipping(clipping),
      m_cursor(cursor != nullptr ? *cursor : CursorStyle()), m_cursorPosition(cursorPosition), m_markup(markup),
      m_verticalTolerance(verticalTolerance) {}

// A spacing of 512 gives 23040 / 14336, rounded up to 2; at an output width of 1280 that becomes 2
// x 80 / 45 = 3 pixels. The sign is put back last, so -512 gives exactly -3. On outputs narrower
// than 720 a small spacing can come out as 0.
int TextControls::charSpacingInPixels() const {
    long long p = divideAwayFromZero(45LL * m_charSpacing, 14336);
    long long magnitude = ((p < 0 ? -p : p) * (long long)m_outputWidth / 16) / 45;
    return int(p < 0 ? -magnitude : magnitude);
}

}  // namespace hal
