// Logical measures of the text layout: the length of a run of characters in the logical space
// from its width in the font's metric units, and tab stops.
#ifndef HAL_TEXTMETRICS_H
#define HAL_TEXTMETRICS_H

namespace hal {

class AnyBitmapFont;
class TextControls;

// The logical length of count characters whose widths sum to width metric units: with the
// spacing s = character spacing x (count - 1) / 256 and q = width x point size / metrics
// resolution (both rounded away from zero) and the font's pixel aspect a/b, b x (q + s) / a
// rounded away from zero; 0 when the resolution is not positive or a is 0. For fonts measured in
// pixels (resolution equal to the point size, aspect 1/1) this is width + s.
int getLogicalLengthInPixels(int width, int count, const AnyBitmapFont& font, const TextControls& controls);

// The x after tabs tab stops from a block at x of the given width: x when tabs is not positive,
// else (tabs - 1 + (x + width + 44) / 45) x 45 (a stop every 45 logical pixels).
int advanceByTabs(int tabs, int x, int width);

}  // namespace hal

#endif
