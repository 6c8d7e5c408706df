/*
 * Keeps the blocks of a line in a singly linked list, with m_first and m_last either both null or
 * both set. The links are inside the blocks, so a block can belong to one line at a time.
 * Ownership passes in through addObj and replace and out through release; blocks still held are
 * deleted with the line.
 */
#include "hal/Line.h"

namespace hal {

Line::~Line() {
    LineObj* block = m_first;
    while (block != nullptr) {
        LineObj* next = block->next();
        delete block;
        block = next;
    }
}

bool Line::addObj(LineObj& block) {
    // A refused block stays with the caller, as LineObj::splitIntoWords shows by deleting it.
    if (block.getTextLen() == 0 && block.getCursorPosition() != 0) return false;
    block.setNext(nullptr);
    if (m_last == nullptr)
        m_first = &block;
    else
        m_last->setNext(&block);
    m_last = &block;
    return true;
}

int Line::blockCount() const {
    int n = 0;
    for (LineObj* b = m_first; b != nullptr; b = b->next()) ++n;
    return n;
}

int Line::getLengthInPixels(const AnyBitmapFont& font, const TextControls& controls) const {
    if (m_first == nullptr) return 0;
    long length = m_last->getPhysicalLengthIn64thsOfPixels(font, controls, nullptr);
    // Adding 63 before the shift rounds up to whole pixels: 130 sixty-fourths become 3.
    return m_last->getXPos() + int((length + 63) >> 6) - m_first->getXPos();
}

void Line::setYPos(int y) {
    for (LineObj* b = m_first; b != nullptr; b = b->next()) b->setYPos(y);
}

void Line::shouldRenderText(int tolerance) {
    for (LineObj* b = m_first; b != nullptr; b = b->next()) b->setRender(tolerance);
}

void Line::removeEmptyBlocks() {
    LineObj* kept = nullptr;
    LineObj* block = m_first;
    // The list is rebuilt from nothing, so both ends stay null if no block is kept.
    m_first = m_last = nullptr;
    while (block != nullptr) {
        LineObj* next = block->next();
        if (block->getTextLen() == 0 && block->getCursorPosition() < 0) {
            delete block;
        } else {
            block->setNext(nullptr);
            if (kept == nullptr)
                m_first = block;
            else
                kept->setNext(block);
            kept = block;
            m_last = block;
        }
        block = next;
    }
}

void Line::replace(LineObj& old, LineObj& block) {
    LineObj* previous = nullptr;
    for (LineObj* b = m_first; b != nullptr; previous = b, b = b->next()) {
        if (b != &old) continue;
        // If old is not in the line, this is never reached and the caller keeps the new block.
        block.setNext(old.next());
        if (previous == nullptr)
            m_first = &block;
        else
            previous->setNext(&block);
        if (m_last == &old) m_last = &block;
        delete &old;
        return;
    }
}

LineObj* Line::release() {
    LineObj* first = m_first;
    // The blocks remain linked to each other, and the destructor no longer finds them.
    m_first = m_last = nullptr;
    return first;
}

}  // namespace hal
