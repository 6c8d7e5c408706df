// The small enumerations of text layout and drawing: the writing direction (kept with the
// controls), the four justifications, how text meets the edges of its box, and the cursor's kind
// and the corner of the glyph box it hangs from.
#ifndef HAL_TEXTENUMERATIONS_H
#define HAL_TEXTENUMERATIONS_H

namespace hal {

enum direction { left_to_right = 0, right_to_left = 1 };

// Horizontal: start (left), end (right), centre, justified; vertical: top, bottom, centre,
// justified (the lines spread over the box).
enum justification { justify_start = 1, justify_end = 2, justify_centre = 3, justify_justified = 4 };

// clip_whole_glyphs: only whole lines and glyphs within the box (and its tolerance) are shown;
// clip_with_ellipsis: the same, and text cut at the box's right edge ends with "...";
// clip_pixels: lines and glyphs may show in part, cut at the box's edges pixel by pixel.
enum CharClipping { clip_whole_glyphs = 0, clip_with_ellipsis = 1, clip_pixels = 2 };

// cursor_none: no cursor; cursor_block: a solid block as wide as the glyph it stands before;
// cursor_bitmap and cursor_bitmap_other (a second bitmap kind a client tells apart, e.g. the
// pending multi-tap cursor of an MHEG entry field) draw the cursor style's bitmap.
enum CursorType { cursor_none = 0, cursor_bitmap = 1, cursor_block = 3, cursor_bitmap_other = 4 };

// Where the cursor hangs from, taken from the pen point: the pen itself, the font's right extreme,
// its bottom extreme, or both.
enum Corner { corner_top_left = 0, corner_top_right = 1, corner_bottom_left = 2, corner_bottom_right = 3 };

}  // namespace hal

#endif
