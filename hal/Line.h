// hal::Line: one line of laid-out text: its blocks in order (it owns them) and the link to the next
// line. A line holds several blocks only where tabs split it, or justification spread its words.
#ifndef HAL_LINE_H
#define HAL_LINE_H

#include "hal/AnyLine.h"
#include "hal/LineObj.h"

namespace hal {

class Line : public AnyLine {
public:
    Line() : m_next(nullptr), m_first(nullptr), m_last(nullptr) {}
    ~Line() override;

    // Refuses a block without characters unless its cursor stands at 0; otherwise appends it.
    bool addObj(LineObj& block) override;

    LineObj* first() const { return m_first; }
    Line* next() const { return m_next; }
    void setNext(Line* next) { m_next = next; }
    int blockCount() const;

    // The last block's x plus its physical length (whole pixels, rounded up), less the first
    // block's x; 0 for an empty line.
    int getLengthInPixels(const AnyBitmapFont& font, const TextControls& controls) const;
    void setYPos(int y);
    // Marks every block for drawing with the tolerance.
    void shouldRenderText(int tolerance);
    // Deletes the blocks that have no characters and no cursor.
    void removeEmptyBlocks();
    // Replaces a block of the line by another (deleting the old one).
    void replace(LineObj& old, LineObj& block);
    // Hands over the blocks (the line no longer owns them).
    LineObj* release();

private:
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    Line* m_next;
    LineObj* m_first;
    LineObj* m_last;
};

}  // namespace hal

#endif
