// hal::LineObj: one block of laid-out text: a run of character codes of one font drawn from one
// pen position, with the style changes within it (kept in index order, the first at index 0), a
// cursor position (-1 for none), the font's space code as its word separator, the justification
// of its line, the layout's verdict whether it is drawn and with which vertical tolerance, and
// the horizontal squeeze of its glyphs. Blocks of a line are linked. The code array grows by half
// from 80; a character that cannot be stored for lack of memory is dropped.
#ifndef HAL_LINEOBJ_H
#define HAL_LINEOBJ_H

#include "hal/AnyBitmapFont.h"
#include "hal/AnyLine.h"
#include "hal/AnyLineObj.h"
#include "hal/TextControls.h"

namespace hal {

class LineObj : public AnyLineObj {
public:
    LineObj(int x, int y, unsigned short spaceCode, justification horizontal);
    ~LineObj() override;

    int getXPos() const override { return m_x; }
    int getYPos() const override { return m_y; }
    const unsigned short* getText() const override { return m_codes; }
    int getTextLen() const override { return m_count; }
    int getCursorPosition() const override { return m_cursor; }
    const StyleChange* getStyleChanges() const override { return m_firstChange; }
    justification getHorizontalJustification() const override { return m_justification; }
    bool shouldRenderText(int* tolerance) const override;
    // Null when the ratio's numerator or denominator is 1.
    const Ratio* getHorizontalRatio() const override;

    void setXPos(int x) { m_x = x; }
    void setYPos(int y) { m_y = y; }
    void setHorizontalRatio(const Ratio& ratio) { m_ratio = ratio; }
    void setCursorPosition(int position) { m_cursor = position; }
    // Marks the block for drawing with the tolerance.
    void setRender(int tolerance) {
        m_render = true;
        m_tolerance = tolerance;
    }
    unsigned short spaceCode() const { return m_spaceCode; }
    LineObj* next() const { return m_next; }
    void setNext(LineObj* next) { m_next = next; }

    // False when the code cannot be stored.
    bool addChar(unsigned short code);
    // The cursor before the next character (at the current count).
    void addCursor() { m_cursor = m_count; }
    // The style from the next character on; a change at the same index as the last one replaces it.
    bool addStyleChange(const Style& style);
    // The style in force at an index: the last change at or before it (the default style without one).
    Style styleAt(int index) const;

    // Cuts the block at the index: the run of spaces there is dropped and the rest moves to a new
    // block (same position, font and justification) whose first change is the style in force
    // where the rest starts, the later changes rebased, and which takes the cursor when it lies
    // at or beyond the cut. Null when nothing follows the cut or memory runs out (then nothing is
    // cut).
    LineObj* split(int index);
    // Appends the characters from the index on, with their style changes, to the target block.
    bool split(LineObj* target, int index);
    // Copies characters first to end - 1 to the target, with the style in force at first and the
    // changes met on the way, and the cursor when it stands within; false for a bad range.
    bool createSlice(LineObj* target, int first, int end) const;
    // Shortens the block to count characters; true when something was cut. A cursor beyond the
    // new end is dropped.
    bool truncate(int count);
    void stripTrailingWhitespace();
    // Splits at every run of spaces: this block keeps the first word, each further word becomes a
    // block added to the line; the spaces are dropped.
    void splitIntoWords(AnyLine& line);
    // For drawing from the last character backwards: the changes in reverse order, each at the
    // index of the last character of the run it started (changes sharing an index keep their order).
    void reverseStyleChangeOrder();

    // The font's inked width of the whole block with the block's squeeze (64ths of a pixel).
    long getPhysicalLengthIn64thsOfPixels(const AnyBitmapFont& font, const TextControls& controls,
                                          long* leftOverhang) const;
    // Metric-unit widths: all characters with the kerning of each pair; the last character; the
    // character at the index with its kerning against the one before (0 outside the block).
    int getWidthOfCharactersInFontUnits(const AnyBitmapFont& font) const;
    int getWidthOfLastCharacterInFontUnits(const AnyBitmapFont& font) const;
    int getWidthOfSpecificCharacterInFontUnits(const AnyBitmapFont& font, int index) const;

private:
    LineObj(const LineObj&) = delete;
    LineObj& operator=(const LineObj&) = delete;

    bool grow();
    void clearStyleChanges();
    // Appends a change at the index (kept in order by the callers).
    bool appendChange(int index, const Style& style);
    // Drops the changes at or beyond the index.
    void dropChangesFrom(int index);

    LineObj* m_next;
    int m_x;
    int m_y;
    unsigned short* m_codes;
    int m_count;
    int m_capacity;
    int m_cursor;
    StyleChange* m_firstChange;
    StyleChange* m_lastChange;
    unsigned short m_spaceCode;
    justification m_justification;
    bool m_render;
    int m_tolerance;
    Ratio m_ratio;
};

}  // namespace hal

#endif
