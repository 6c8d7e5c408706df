/*
 * Stores a run of character codes in a growing array beside a linked list of style changes, and
 * cuts both together. Layout appends characters, styles and the cursor at the current count;
 * split, splitIntoWords and truncate then divide the block, with createSlice copying the pieces.
 * Those operations and styleAt need the changes in ascending index order, so
 * reverseStyleChangeOrder, which turns the list round, belongs after them. Every cut also has to
 * settle where the cursor goes.
 */
#include "hal/LineObj.h"

#include <cstring>
#include <new>

namespace hal {

namespace {

const int kInitialCapacity = 80;

}  // namespace

// Without memory for the array the capacity is 0, and the first addChar tries again through grow.
LineObj::LineObj(int x, int y, unsigned short spaceCode, justification horizontal)
    : m_next(nullptr), m_x(x), m_y(y), m_codes(new (std::nothrow) unsigned short[kInitialCapacity]), m_count(0),
      m_capacity(m_codes != nullptr ? kInitialCapacity : 0), m_cursor(-1), m_firstChange(nullptr),
      m_lastChange(nullptr), m_spaceCode(spaceCode), m_justification(horizontal), m_render(false), m_tolerance(0),
      m_ratio(1, 1) {}

LineObj::~LineObj() {
    delete[] m_codes;
    clearStyleChanges();
}

void LineObj::clearStyleChanges() {
    StyleChange* change = m_firstChange;
    while (change != nullptr) {
        StyleChange* next = change->m_next;
        delete change;
        change = next;
    }
    m_firstChange = m_lastChange = nullptr;
}

bool LineObj::shouldRenderText(int* tolerance) const {
    if (tolerance != nullptr) *tolerance = m_tolerance;
    return m_render;
}

const Ratio* LineObj::getHorizontalRatio() const {
    if (m_ratio.numerator() == 1 || m_ratio.denominator() == 1) return nullptr;
    return &m_ratio;
}

bool LineObj::grow() {
    // Capacities run 80, 120, 180 and so on. The old array is released only after the copy, so a
    // failed allocation leaves the block as it was.
    int capacity = m_capacity > 0 ? m_capacity + m_capacity / 2 : kInitialCapacity;
    unsigned short* codes = new (std::nothrow) unsigned short[capacity];
    if (codes == nullptr) return false;
    if (m_count > 0) std::memcpy(codes, m_codes, sizeof(unsigned short) * size_t(m_count));
    delete[] m_codes;
    m_codes = codes;
    m_capacity = capacity;
    return true;
}

bool LineObj::addChar(unsigned short code) {
    if (m_count == m_capacity && !grow()) return false;
    m_codes[m_count++] = code;
    return true;
}

bool LineObj::appendChange(int index, const Style& style) {
    StyleChange* change = new (std::nothrow) StyleChange(index, style);
    if (change == nullptr) return false;
    if (m_lastChange == nullptr)
        m_firstChange = change;
    else
        m_lastChange->m_next = change;
    m_lastChange = change;
    return true;
}

bool LineObj::addStyleChange(const Style& style) {
    // Two styles set with no character between them leave just the later one.
    if (m_lastChange != nullptr && m_lastChange->m_index == m_count) {
        m_lastChange->m_style = style;
        return true;
    }
    return appendChange(m_count, style);
}

Style LineObj::styleAt(int index) const {
    Style style;
    // The walk ends at the first change beyond the index, which is right only for an ascending
    // list.
    for (const StyleChange* c = m_firstChange; c != nullptr && c->m_index <= index; c = c->m_next) style = c->m_style;
    return style;
}

void LineObj::dropChangesFrom(int index) {
    StyleChange* keep = nullptr;
    StyleChange* change = m_firstChange;
    // Finds the last change to keep, which becomes the new tail once the rest is deleted.
    while (change != nullptr && change->m_index < index) {
        keep = change;
        change = change->m_next;
    }
    while (change != nullptr) {
        StyleChange* next = change->m_next;
        delete change;
        change = next;
    }
    if (keep == nullptr) {
        m_firstChange = m_lastChange = nullptr;
    } else {
        keep->m_next = nullptr;
        m_lastChange = keep;
    }
}

bool LineObj::createSlice(LineObj* target, int first, int end) const {
    if (target == nullptr || first < 0 || end > m_count || first > end) return false;
    // Taken before anything is appended, since the copied indices are counted from the target's
    // old end.
    int base = target->m_count;
    // The style in force at first opens the copy, so the loop takes only changes after first. With
    // first 3, end 8 and an empty target, a change at 5 lands at 2.
    target->appendChange(base, styleAt(first));
    for (const StyleChange* c = m_firstChange; c != nullptr; c = c->m_next) {
        if (c->m_index > first && c->m_index < end) target->appendChange(base + c->m_index - first, c->m_style);
    }
    for (int i = first; i < end; ++i) target->addChar(m_codes[i]);
    // A cursor at end itself, just behind the last copied character, is carried over too.
    if (m_cursor >= first && m_cursor <= end && m_cursor >= 0) target->m_cursor = base + m_cursor - first;
    return true;
}

bool LineObj::split(LineObj* target, int index) {
    if (index < 0) index = 0;
    if (index > m_count) return false;
    // This only copies: the block keeps its own characters.
    return createSlice(target, index, m_count);
}

LineObj* LineObj::split(int index) {
    if (index < 0) index = 0;
    if (index >= m_count || m_codes == nullptr) return nullptr;
    int rest = index;
    while (rest < m_count && m_codes[rest] == m_spaceCode) ++rest;
    // Cutting "ab  cd" at 2 skips to 4, so this block keeps "ab" and the new one gets "cd". If
    // only spaces follow the cut, the new block is empty but is still returned.
    LineObj* block = new (std::nothrow) LineObj(m_x, m_y, m_spaceCode, m_justification);
    if (block == nullptr || block->m_codes == nullptr) {
        delete block;
        return nullptr;
    }
    block->m_ratio = m_ratio;
    createSlice(block, rest, m_count);
    if (m_cursor >= index) {
        // A cursor among the dropped spaces moves to the start of the new block: in "ab  cd" cut
        // at 2, cursor 3 becomes 0 and cursor 5 becomes 1.
        block->m_cursor = m_cursor >= rest ? m_cursor - rest : 0;
        m_cursor = -1;
    }
    // Shortened only after createSlice has read the characters and styles behind the cut.
    m_count = index;
    dropChangesFrom(index);
    return block;
}

bool LineObj::truncate(int count) {
    if (count < 0) count = 0;
    if (count >= m_count) return false;
    m_count = count;
    dropChangesFrom(count);
    if (m_cursor > count) m_cursor = -1;
    return true;
}

void LineObj::stripTrailingWhitespace() {
    int count = m_count;
    while (count > 0 && m_codes[count - 1] == m_spaceCode) --count;
    if (count == m_count) return;
    // Noted before truncate, which clears a cursor beyond the new end. For "ab  " with the cursor
    // at 4, the text is cut to 2 and the cursor put back at 2.
    bool cursorAtEnd = m_cursor > count;
    truncate(count);
    // A cursor that stood among the spaces stays at the end of the text.
    if (cursorAtEnd) m_cursor = count;
}

void LineObj::splitIntoWords(AnyLine& line) {
    // For "one two three" this is 3; the loop below copies characters 4 to 6 and 8 to 12. With
    // leading spaces it is 0, and this block ends up empty.
    int wordEnd = 0;
    while (wordEnd < m_count && m_codes[wordEnd] != m_spaceCode) ++wordEnd;
    if (wordEnd >= m_count) return;
    // Every word after the first, in order, then this block cut back to the first.
    int start = wordEnd;
    while (start < m_count) {
        while (start < m_count && m_codes[start] == m_spaceCode) ++start;
        if (start >= m_count) break;
        int end = start;
        while (end < m_count && m_codes[end] != m_spaceCode) ++end;
        // Each word starts at this block's own position; spreading the words out is left to the
        // caller.
        LineObj* word = new (std::nothrow) LineObj(m_x, m_y, m_spaceCode, m_justification);
        if (word != nullptr && word->m_codes != nullptr) {
            word->m_ratio = m_ratio;
            createSlice(word, start, end);
            if (!line.addObj(*word)) delete word;
        } else {
            delete word;
        }
        start = end;
    }
    // Last, because the words are copied from the part that is cut off here.
    truncate(wordEnd);
}

void LineObj::reverseStyleChangeOrder() {
    StyleChange* reversed = nullptr;
    StyleChange* change = m_firstChange;
    // A change's run ends just before the next change's index, or at the last character.
    while (change != nullptr) {
        StyleChange* next = change->m_next;
        // With 10 characters and changes at 0, 4 and 7, the runs end at 3, 6 and 9, so the list
        // becomes 9, 6, 3 with each style kept.
        int end = next != nullptr ? next->m_index - 1 : m_count - 1;
        // Keeps the index from moving backwards for a run without characters, such as a change set
        // after the last character.
        if (end < change->m_index) end = change->m_index;
        change->m_index = end;
        change->m_next = reversed;
        reversed = change;
        change = next;
    }
    // Reversing put changes that share an index in the opposite order: restore theirs, so that
    // the last of them still wins.
    m_lastChange = m_firstChange;
    m_firstChange = reversed;
    StyleChange** link = &m_firstChange;
    while (*link != nullptr) {
        StyleChange* runFirst = *link;
        // Each stretch of equal indices is reversed in place and linked back between its
        // neighbours; a stretch of one is unchanged.
        StyleChange* runLast = runFirst;
        while (runLast->m_next != nullptr && runLast->m_next->m_index == runFirst->m_index) runLast = runLast->m_next;
        StyleChange* after = runLast->m_next;
        StyleChange* previous = after;
        StyleChange* c = runFirst;
        while (c != after) {
            StyleChange* n = c->m_next;
            c->m_next = previous;
            previous = c;
            c = n;
        }
        *link = runLast;
        link = &runFirst->m_next;
    }
    m_lastChange = nullptr;
    // The tail is found again by walking the list, as the steps above moved the nodes without
    // tracking it.
    for (StyleChange* c = m_firstChange; c != nullptr; c = c->m_next) m_lastChange = c;
}

long LineObj::getPhysicalLengthIn64thsOfPixels(const AnyBitmapFont& font, const TextControls& controls,
                                               long* leftOverhang) const {
    return font.getPhysicalTextWidthIn64thsPixels(m_codes, m_count, controls, leftOverhang, getHorizontalRatio());
}

int LineObj::getWidthOfCharactersInFontUnits(const AnyBitmapFont& font) const {
    int width = 0;
    for (int i = 0; i < m_count; ++i) width += getWidthOfSpecificCharacterInFontUnits(font, i);
    return width;
}

int LineObj::getWidthOfLastCharacterInFontUnits(const AnyBitmapFont& font) const {
    // In an empty block the index is -1, for which the result is 0.
    return getWidthOfSpecificCharacterInFontUnits(font, m_count - 1);
}

int LineObj::getWidthOfSpecificCharacterInFontUnits(const AnyBitmapFont& font, int index) const {
    if (index < 0 || index >= m_count) return 0;
    int width = font.getCharacterWidth(m_codes[index]);
    // Kerning is charged to the right-hand character of a pair, so the sum over the block counts
    // each pair once: widths 500 and 600 with kerning -20 make 1080.
    if (index > 0) width += font.getKerning(m_codes[index - 1], m_codes[index]);
    return width;
}

}  // namespace hal
