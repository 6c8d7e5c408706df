/*
 * Turns bytes into placed lines in two stages. readCharacters fills a linked list of lines with
 * blocks whose x is logical; then each line is truncated, scaled to surface pixels, squeezed and
 * aligned, in that order, as each step measures what the one before it left. positionVertically
 * comes last, because it needs the number of lines, and decides which of them are drawn. The
 * blocks belong to the lines until transferOwnershipOfTextBlocks hands them to a handler.
 */
#include "hal/TextRenderer.h"

#include "hal/StyleStack.h"
#include "hal/TextArithmetic.h"
#include "hal/TextMarkup.h"
#include "hal/TextMetrics.h"
#include "utilities/UTF8.h"

#include <memory>
#include <new>
#include <vector>

namespace hal {

namespace {

int scaleDown(long long value, const Ratio& ratio) {
    return int(divideRoundingDown(value * ratio.numerator(), ratio.denominator()));
}

// The colour of a colour markup: red, green, blue and transparency.
zaze::ColourData markupColour(const unsigned char* parameters, const AnyColourAPI& colourAPI) {
    // The fourth parameter is a transparency and is turned into its complement: 0 becomes 255, 255
    // becomes 0.
    return colourAPI.fromDirectColour(
        zaze::Colour(uint8_t(255 - parameters[3]), parameters[0], parameters[1], parameters[2]));
}

}  // namespace

TextRenderer::TextRenderer(int surfaceWidth, const URect& surfaceBounds, const URect& logicalBox,
                           const URect& physicalInner, const URect& logicalInner, const Ratio& horizontalRatio,
                           const Ratio& verticalRatio, const AnyBitmapFont& font, const TextControls& controls)
    : m_surfaceWidth(surfaceWidth), m_physical(physicalInner), m_logical(logicalInner),
      m_horizontalRatio(horizontalRatio), m_verticalRatio(verticalRatio), m_originX(logicalBox.left),
      m_originY(logicalBox.top), m_surfaceLeft(surfaceBounds.left), m_controls(controls), m_font(font),
      m_firstLine(nullptr), m_lastLine(nullptr) {
    // From here on both left edges include the font's offset. Code that needs the plain edge has
    // to take it out again, as positionHorizontally and centre do.
    m_physical.left += font.getXOffsetLeft();
    m_logical.left += font.getLogicalXOffsetLeft();
}

void TextRenderer::deleteLines() {
    Line* line = m_firstLine;
    while (line != nullptr) {
        Line* next = line->next();
        delete line;
        line = next;
    }
    m_firstLine = m_lastLine = nullptr;
}

int TextRenderer::lineCount() const {
    int n = 0;
    for (const Line* line = m_firstLine; line != nullptr; line = line->next()) ++n;
    return n;
}

// On failure the list stays as it was, and the callers stop reading; what was laid out so far is
// still positioned.
bool TextRenderer::appendLine() {
    Line* line = new (std::nothrow) Line;
    if (line == nullptr) return false;
    if (m_lastLine == nullptr)
        m_firstLine = line;
    else
        m_lastLine->setNext(line);
    m_lastLine = line;
    return true;
}

int TextRenderer::logicalLength(const LineObj& block) const {
    return getLogicalLengthInPixels(block.getWidthOfCharactersInFontUnits(m_font), block.getTextLen(), m_font, m_controls);
}

long TextRenderer::physicalWidth(const LineObj& block, long* overhang) const {
    return block.getPhysicalLengthIn64thsOfPixels(m_font, m_controls, overhang);
}

// The caller owns the result and must delete it or put it into a line. Null means that memory ran
// out or the slice could not be made, and the source block is unchanged.
LineObj* TextRenderer::slice(const LineObj& block, int first, int end) const {
    LineObj* part = new (std::nothrow) LineObj(block.getXPos(), block.getYPos(), block.spaceCode(),
                                               block.getHorizontalJustification());
    if (part == nullptr) return nullptr;
    if (part->getText() == nullptr || !block.createSlice(part, first, end)) {
        delete part;
        return nullptr;
    }
    // The squeeze goes along, so that a part measures at the same scale as its source; centre
    // compares such parts with the available width.
    const Ratio* ratio = block.getHorizontalRatio();
    if (ratio != nullptr) part->setHorizontalRatio(*ratio);
    return part;
}

void TextRenderer::process(const unsigned char* text, int length, const AnyColourAPI& colourAPI) {
    deleteLines();
    if (text == nullptr || length < 0) length = 0;
    // "\x" escapes become their bytes first, in a copy of the text.
    std::unique_ptr<char[]> converted;
    // If the copy can't be allocated, the text is still laid out, with its escapes left as they
    // are written.
    if (m_controls.markup() && length > 0) {
        converted.reset(new (std::nothrow) char[size_t(length)]);
        if (converted) {
            for (int i = 0; i < length; ++i) converted[i] = char(text[i]);
            length = ConvertMarkupCharactersToHexValues(converted.get(), length);
            text = reinterpret_cast<const unsigned char*>(converted.get());
        }
    }
    readCharacters(text, length, colourAPI);
    bool lastLine = false;
    for (Line* line = m_firstLine; line != nullptr; line = line->next()) {
        lastLine = line->next() == nullptr;
        positionHorizontally(*line, lastLine);
    }
    positionVertically();
}

// The open block belongs to no line until closeBlock gives it to the last one, so each early
// return must come when nothing is open. p counts bytes and index counts characters, which is the
// unit of the cursor position. On a line change the order is closeBlock, newLine, then startBlock,
// because startBlock takes the y that newLine has moved.
void TextRenderer::readCharacters(const unsigned char* text, int length, const AnyColourAPI& colourAPI) {
    const justification horizontal = m_controls.horizontalJustification();
    const unsigned short space = m_font.getSpaceCharCode();
    const int left = m_logical.left;
    const bool cursorShown = m_controls.cursorShown();
    const int cursorPosition = m_controls.cursorPosition();

    StyleStack styles;
    styles.push(Style(m_controls.textColour()));
    if (!appendLine()) return;
    int lineY = m_logical.top;
    LineObj* block = nullptr;
    int width = 0;        // the block's running width in metric units
    int lastBreak = -1;   // the index after which the block may be cut
    bool firstBlock = true;
    bool wrapped = false;
    bool cursorAdded = false;
    int index = 0;        // characters read

    // A new block opens with the style on top of the stack, so a colour carries on over tabs and
    // line breaks.
    auto startBlock = [&](int x) {
        block = new (std::nothrow) LineObj(x, lineY, space, horizontal);
        if (block != nullptr) block->addStyleChange(styles.top());
        width = 0;
        lastBreak = -1;
        return block != nullptr;
    };
    auto closeBlock = [&] {
        // A block that the line does not accept has no other owner.
        if (!m_lastLine->addObj(*block)) delete block;
        block = nullptr;
    };
    auto newLine = [&] {
        if (!appendLine()) return false;
        lineY += m_controls.lineSpacing();
        firstBlock = true;
        return true;
    };
    // Called before the character at index is read, so the cursor stands in front of it. The flag
    // keeps it to one cursor although index can stay the same over several rounds.
    auto cursorHere = [&] {
        if (cursorShown && !cursorAdded && index == cursorPosition) {
            block->addCursor();
            cursorAdded = true;
        }
    };

    if (!startBlock(left)) return;
    int p = 0;
    while (p < length) {
        unsigned char byte = text[p];
        // Markup is handled before the cursor check and leaves index alone, so it takes up no
        // cursor positions.
        if (byte == markup_code) {
            if (!m_controls.markup() || p + 1 >= length) {
                ++p;  // the escape alone is dropped
                continue;
            }
            unsigned char code = text[p + 1];
            if (code >= first_markup_start_id && code <= last_markup_start_id) {
                int count = p + 2 < length ? text[p + 2] : -1;
                // A colour takes 3 + 4 = 7 bytes, so one that starts at p = 10 needs a length of
                // at least 17.
                if (count < 0 || p + 3 + count > length) {
                    p += 2;  // parameters past the end: not applied, the rest is text
                    continue;
                }
                if (code == colour_markup_start_id && count == colour_markup_param_count &&
                    styles.push(Style(markupColour(text + p + 3, colourAPI))))
                    block->addStyleChange(styles.top());
                // Start codes other than the colour, and colours with another parameter count, are
                // skipped together with their parameters.
                p += 3 + count;
            } else if (code >= first_markup_end_id && code <= last_markup_end_id) {
                // The text's own colour at the bottom of the stack stays.
                if (code == colour_markup_end_id && styles.depth() > 1) {
                    styles.pop();
                    block->addStyleChange(styles.top());
                }
                p += 2;
            } else {
                ++p;  // the escape is dropped; the next byte is text
            }
            continue;
        }

        cursorHere();
        if (byte == carriage_return) {
            // Only the tail of a wrapped paragraph loses its trailing spaces; a line that was
            // never wrapped keeps them.
            if (wrapped) block->stripTrailingWhitespace();
            closeBlock();
            if (!newLine() || !startBlock(left)) return;
            wrapped = false;
            ++index;
            ++p;
            continue;
        }
        // Tab stops split a line into several blocks. With other alignments, or after a wrap, the
        // tab goes on below as a space, so centre, alignEnd and justify can expect a single block.
        if (byte == tab_character && horizontal == justify_start && !wrapped) {
            int tabs = 0;
            while (p + tabs < length && text[p + tabs] == tab_character) ++tabs;
            // The whole run is taken at once. A block at 0 of length 50 with a minimum tab width
            // of 5 counts as ending at 55: one tab leads to 90, two to 135.
            int x = advanceByTabs(tabs, block->getXPos(), logicalLength(*block) + m_font.getMinTabWidth());
            closeBlock();
            if (!startBlock(x)) return;
            // Lets a word that doesn't fit after a tab move whole to the next line, even with no
            // break opportunity before it.
            firstBlock = false;
            // A cursor on a later tab of the run stands before the next block's text.
            if (cursorShown && !cursorAdded && cursorPosition > index && cursorPosition < index + tabs) {
                block->addCursor();
                cursorAdded = true;
            }
            index += tabs;
            p += tabs;
            continue;
        }

        unsigned short code = 0;
        int bytes = 1;
        if (byte == tab_character) {
            code = space;  // a tab counts as a space where it sets no stop
        } else {
            unsigned sequence = UTF8::char_length(byte);
            if (sequence == 0) {
                ++p;  // a continuation byte out of place
                continue;
            }
            // A NUL is not stored, and it takes a cursor position only if the open block already
            // has text.
            if (byte == nul_character) {
                if (block->getTextLen() > 0) ++index;
                ++p;
                continue;
            }
            // Only the lead byte is skipped and counted. Its continuation bytes are then dropped
            // uncounted above, so a broken sequence takes one cursor position.
            if (sequence > 4 || p + int(sequence) > length) {
                ++index;
                ++p;
                continue;
            }
            bytes = int(sequence);
            if (bytes == 2 && byte == soft_hyphen[0] && text[p + 1] == soft_hyphen[1]) {
                // Not stored: the line may break after the character before it.
                if (block->getTextLen() > 0) lastBreak = block->getTextLen() - 1;
                ++index;
                p += 2;
                continue;
            }
            // A character that the font can't supply is left out but still counts for the cursor.
            if (!m_font.getPrintableCharacterFromUTF8(code, text + p, bytes)) {
                ++index;
                p += bytes;
                continue;
            }
        }
        ++index;
        p += bytes;
        // Taken before the space is stored, so this is the space's own index, and a cut after it
        // leaves the space at the end of the upper line, where it is stripped.
        if (code == space) lastBreak = block->getTextLen();
        if (!block->addChar(code)) continue;
        width += block->getWidthOfLastCharacterInFontUnits(m_font);
        // Spaces may run past the right edge; the cut waits for the next visible character.
        if (!m_controls.wrap() || code == space) continue;
        int extent = block->getXPos() + getLogicalLengthInPixels(width, block->getTextLen(), m_font, m_controls);
        // In a line's first block, a word without a break opportunity runs on past the edge, since
        // moving it down would gain no room.
        if (extent <= m_logical.right || (lastBreak < 0 && firstBlock)) continue;
        // Cut after the break opportunity (before the first character without one); the rest
        // starts the next line at the box's left.
        LineObj* rest = block->split(lastBreak + 1);
        block->stripTrailingWhitespace();
        closeBlock();
        if (!newLine()) {
            // The rest is in no line yet, so nobody else would delete it.
            delete rest;
            return;
        }
        if (rest == nullptr) {
            if (!startBlock(left)) return;
        } else {
            block = rest;
            block->setXPos(left);
            block->setYPos(lineY);
            // The cut was at the latest opportunity, so the moved characters contain none.
            lastBreak = -1;
        }
        // The running width still included the characters left on the upper line.
        width = block->getWidthOfCharactersInFontUnits(m_font);
        wrapped = true;
    }
    // Serves a cursor position equal to the number of characters, behind the last one.
    cursorHere();
    if (wrapped) block->stripTrailingWhitespace();
    // The last block is offered to the line even when it is empty, as with an empty text that has
    // only a cursor.
    closeBlock();
}

void TextRenderer::positionHorizontally(Line& line, bool lastLine) {
    // Must come before the x positions are scaled, as it compares them with the logical right
    // edge.
    if (m_font.horizontalScalingSupported()) truncateLogically(line);

    for (LineObj* block = line.first(); block != nullptr; block = block->next()) {
        bool start = block->getHorizontalJustification() == justify_start;
        // For alignments other than start, the logical offset is replaced by the physical one,
        // which is not scaled. With x 10, origin 20, offsets 2 and 3, ratio 16/9 and surface left
        // 0: 28 x 16 / 9 = 49, plus 3 = 52.
        int d = start ? 0 : m_font.getLogicalXOffsetLeft();
        int e = start ? 0 : m_font.getXOffsetLeft();
        block->setXPos(scaleDown((long long)block->getXPos() + m_originX - d, m_horizontalRatio) - m_surfaceLeft + e);
    }
    if (m_font.horizontalScalingSupported()) {
        for (LineObj* block = line.first(); block != nullptr; block = block->next()) squeeze(*block);
    }

    LineObj* first = line.first();
    if (first == nullptr) return;
    switch (m_controls.horizontalJustification()) {
    case justify_centre:
        if (first->next() == nullptr) centre(line, *first);
        break;
    case justify_end:
        if (first->next() == nullptr) alignEnd(*first);
        break;
    case justify_justified:
        // With wrapping, just the text's last line keeps its natural spacing; a line ended by a
        // carriage return is stretched like the others.
        if (!(m_controls.wrap() && lastLine)) justify(line);
        break;
    default:
        break;
    }
}

void TextRenderer::truncateLogically(Line& line) {
    const int right = m_logical.right;
    for (LineObj* block = line.first(); block != nullptr;) {
        // Read first, because the block may be replaced in its line below.
        LineObj* next = block->next();
        int n = block->getTextLen();
        int limit = right - block->getXPos();
        switch (block->getHorizontalJustification()) {
        case justify_start:
        case justify_justified: {
            int width = 0;
            for (int k = 0; k < n; ++k) {
                width += block->getWidthOfSpecificCharacterInFontUnits(m_font, k);
                // Keeps the characters before the first one that crosses the limit: four of width
                // 30 with a limit of 100 reach 30, 60, 90, 120, so three stay.
                if (getLogicalLengthInPixels(width, k + 1, m_font, m_controls) > limit) {
                    block->truncate(k);
                    break;
                }
            }
            break;
        }
        case justify_end: {
            // The trailing characters that fit.
            int width = 0, first = n;
            // Goes backwards, so the start of the text is lost and its end stays. Each step adds
            // the kerning with the character to its right, which is already counted.
            for (int k = n - 1; k >= 0; --k) {
                width += m_font.getCharacterWidth(block->getText()[k]);
                if (k + 1 < n) width += m_font.getKerning(block->getText()[k], block->getText()[k + 1]);
                if (getLogicalLengthInPixels(width, n - k, m_font, m_controls) > limit) break;
                first = k;
            }
            if (first > 0) {
                LineObj* part = slice(*block, first, n);
                if (part != nullptr) line.replace(*block, *part);
            }
            break;
        }
        case justify_centre: {
            int total = logicalLength(*block);
            if (total <= limit) break;
            // c is how much to drop at the front. With left 0, right 100 and 16 characters of
            // width 10, total is 160 and c is 30: the first three go, and those ending at or
            // before 50 + 80 = 130 stay, ten characters of width 100 in all.
            int c = m_logical.left + total / 2 - right / 2;
            int keepFirst = n, keepEnd = 0;
            if (c >= 1) {
                int width = 0;
                for (int k = 0; k < n; ++k) {
                    width += block->getWidthOfSpecificCharacterInFontUnits(m_font, k);
                    int cumulative = getLogicalLengthInPixels(width, k + 1, m_font, m_controls);
                    if (keepFirst == n && cumulative >= c) {
                        keepFirst = k + 1;
                        continue;
                    }
                    if (keepFirst < n && cumulative <= right / 2 + total / 2) keepEnd = k + 1;
                }
            }
            LineObj* part = keepEnd > keepFirst ? slice(*block, keepFirst, keepEnd) : slice(*block, 0, 0);
            if (part != nullptr) line.replace(*block, *part);
            break;
        }
        default:
            break;
        }
        block = next;
    }
    line.removeEmptyBlocks();
}

void TextRenderer::squeeze(LineObj& block) {
    // Blocks with other alignments get their final x only later, so they are measured against the
    // whole distance to the right edge.
    long available = m_physical.right - (block.getHorizontalJustification() == justify_start ? block.getXPos() : 0);
    // The width is measured anew after each change, and the rounds are limited, so a block that
    // still doesn't fit after five stays as it is.
    for (int round = 0; round < 5; ++round) {
        long width = physicalWidth(block, nullptr) >> 6;
        if (width < 1 || width <= available) return;
        // The squeeze so far times what is still missing, a hundredth narrower.
        const Ratio* current = block.getHorizontalRatio();
        // With 300 pixels available and a width of 400, the ratio becomes 29700/40000, which aims
        // at 297 pixels.
        long long numerator = (long long)(current != nullptr ? current->numerator() : 1) * available * 99;
        long long denominator = (long long)(current != nullptr ? current->denominator() : 1) * width * 100;
        // Ratio takes ints; halving both terms keeps the quotient nearly the same.
        while (numerator > 0x7FFFFFFF || denominator > 0x7FFFFFFF) {
            numerator /= 2;
            denominator /= 2;
        }
        // Without room to the right of the block there is no usable ratio, and the block keeps the
        // one it has.
        if (numerator <= 0 || denominator <= 0) return;
        Ratio ratio(static_cast<int>(numerator), static_cast<int>(denominator));
        block.setHorizontalRatio(ratio.simplify());
    }
}

void TextRenderer::centre(Line& line, LineObj& block) {
    const int offset = m_font.getXOffsetLeft();
    // m_physical.left includes the font's offset, so adding it back gives the full inner width,
    // here in 64ths of a pixel like the block's width.
    const long available = long(m_physical.right + offset - m_physical.left) * 64;
    long overhang = 0;
    long width = physicalWidth(block, &overhang);
    if (width <= available) {
        // Half the spare room goes to the left: with 300 pixels available, a width of 100 and no
        // offset or overhang, the block moves by 100. The offset is subtracted because the block's
        // x already includes it.
        block.setXPos(block.getXPos() + int((overhang - long(offset) * 64 + (available - width) / 2) >> 6));
        return;
    }
    const int n = block.getTextLen();
    // Takes one more character off both ends each round and leaves at least one: 7 characters
    // become 5, 3, then 1.
    for (int i = 1; n >= 3 && 2 * i < n; ++i) {
        LineObj* part = slice(block, i, n - i);
        if (part == nullptr) break;
        width = physicalWidth(*part, &overhang);
        if (width <= available) {
            part->setXPos(block.getXPos() + int((overhang - long(offset) * 64 + (available - width) / 2) >> 6));
            line.replace(block, *part);
            return;
        }
        delete part;
    }
    // No part fits or could be made, so the whole text starts at the surface's left edge.
    block.setXPos(0);
}

void TextRenderer::alignEnd(LineObj& block) {
    int right = 0;
    int n = block.getTextLen();
    GlyphData glyph;
    // The glyph is fetched with the block's squeeze, so squeezing has to come first, and it is
    // released only if it was obtained.
    if (n > 0 && m_font.getGlyphDataForChar(glyph, block.getText()[n - 1], block.getHorizontalRatio())) {
        right = glyph.dimensions.right;
        m_font.releaseGlyphData(glyph);
    }
    // x is worked out from the last glyph alone: a right edge of 500 and a glyph reaching 12 give
    // 488. Without a glyph it is the right edge itself.
    block.setXPos(m_physical.right - right);
    block.reverseStyleChangeOrder();
}

void TextRenderer::justify(Line& line) {
    LineObj* block = line.first();
    if (block == nullptr || block->next() != nullptr) return;
    const int x0 = block->getXPos();
    const int boxWidth = m_physical.right - x0;
    if (line.getLengthInPixels(m_font, m_controls) >= boxWidth) return;
    // The words and their widths, measured before anything is split.
    struct Word {
        int first, end, width;
    };
    std::vector<Word> words;
    // Points into the block's own text, so all reading of codes has to end before splitIntoWords.
    const unsigned short* codes = block->getText();
    const int n = block->getTextLen();
    for (int k = 0; k < n;) {
        while (k < n && codes[k] == block->spaceCode()) ++k;
        if (k >= n) break;
        int end = k;
        while (end < n && codes[end] != block->spaceCode()) ++end;
        std::unique_ptr<LineObj> word(slice(*block, k, end));
        if (!word) return;
        // Rounds up to whole pixels, 641 64ths to 11, so a word is not counted narrower than it
        // is.
        words.push_back({k, end, int((physicalWidth(*word, nullptr) + 63) >> 6)});
        k = end;
    }
    int gaps = int(words.size()) - 1;
    int used = 0;
    for (const Word& w : words) used += w.width;
    int free = boxWidth - used;
    // A single word has no gap to widen, and the line stays as it was.
    if (gaps < 1 || free < 1) return;
    block->splitIntoWords(line);
    int x = x0, k = 0;
    for (LineObj* word = line.first(); word != nullptr && k <= gaps; word = word->next(), ++k) {
        // x adds up the word widths alone, and each word gets its share of the free room on top.
        // Widths 40, 30, 30 in a box of 160 leave 60 for 2 gaps: the words start at 0, 70 and, one
        // pixel back, 129. Multiplying before dividing spreads the remainder over the gaps.
        int position = x + int((long long)k * free / gaps);
        if (k == gaps) position -= 1;
        word->setXPos(position);
        x += words[size_t(k)].width;
    }
}

void TextRenderer::positionVertically() {
    const int h = m_font.getLogicalHeightInPixels();
    const int boxTop = m_logical.top, boxBottom = m_logical.bottom;
    const int H = boxBottom - boxTop;
    int S = m_controls.lineSpacing();
    const int n = lineCount();
    if (n == 0) return;
    // The last line counts with its height, not its spacing: 3 lines of height 20 with spacing 25
    // take 70.
    int T = h + S * (n - 1);
    int top = boxTop;
    switch (m_controls.verticalJustification()) {
    case justify_end:
        // A text taller than the box starts above it, so its first lines are the ones not drawn.
        top = boxBottom - T;
        break;
    case justify_centre: {
        int height = T;
        if (m_controls.clipping() != clip_pixels) {
            // The lines that fit after the first; a spacing of 0 or less divides nothing: all
            // lines fit when the first does.
            int f = S > 0 ? (H - h) / S : (h <= H ? n - 1 : 0);
            if (f < 0) f = 0;
            // Only the lines that fit are centred. With H 100, h 20 and S 30, two fit after the
            // first, so five lines count as 80 high and start 10 below the box's top.
            if (n - 1 > f) height = h + S * f;
        }
        top = boxTop + (H - height) / 2;
        break;
    }
    case justify_justified:
        // The division drops its remainder, so the last line does not pass the bottom: H 100, T 70
        // and 3 lines add 15 to each spacing.
        if (n >= 2 && T < H) S += (H - T) / (n - 1);
        break;
    default:
        break;
    }
    const int originScaled = scaleDown(m_originY, m_verticalRatio);
    int offset = 0;
    for (Line* line = m_firstLine; line != nullptr; line = line->next(), offset += S) {
        int lineTop = top + offset;
        // Scaled at its place in the scene, with the scaled origin taken off afterwards, so
        // rounding follows the output grid. With ratio 15/8, origin 10 and y 5 this is 28 - 18 =
        // 10, whereas 5 alone would scale to 9.
        line->setYPos(scaleDown((long long)lineTop + m_font.getLogicalYOffsetTop() + m_originY, m_verticalRatio) -
                      originScaled);
        if (lineTop >= boxTop && lineTop + h <= boxBottom)
            line->shouldRenderText(m_font.pixelTolerance());
        else if (m_controls.clipping() == clip_pixels && lineTop >= boxTop && lineTop < boxBottom)
            line->shouldRenderText(0);
    }
}

void TextRenderer::getTextInfo(TextInfo& info) const {
    info.clear();
    // Each width is what the surface would need to be: with a surface of 320, an inner box of 300
    // and a line of 250, it is 270, or 271 when centred.
    int extra = m_controls.horizontalJustification() == justify_centre ? 1 : 0;
    for (const Line* line = m_firstLine; line != nullptr; line = line->next())
        info.addLine(m_surfaceWidth + extra + line->getLengthInPixels(m_font, m_controls) - m_physical.Width());
    info.setTextHeight(m_font.getHeightInPixels());
}

// Not for a handler that takes the blocks over, as TextFactory does, because they still belong to
// the lines here.
void TextRenderer::outputTextBlocks(AnyTextDrawingHandler& handler) const {
    for (const Line* line = m_firstLine; line != nullptr; line = line->next()) {
        for (const LineObj* block = line->first(); block != nullptr; block = block->next())
            handler.handleTextBlock(*block, line->next() != nullptr);
    }
}

void TextRenderer::transferOwnershipOfTextBlocks(AnyTextDrawingHandler& handler) {
    for (Line* line = m_firstLine; line != nullptr; line = line->next()) {
        bool more = line->next() != nullptr;
        LineObj* block = line->release();
        while (block != nullptr) {
            // The link is read and then cut before the hand-over, since the handler may delete the
            // block at once and must not receive the rest of the line with it.
            LineObj* next = block->next();
            block->setNext(nullptr);
            if (block->getText() != nullptr)
                handler.handleTextBlock(*block, more);
            else
                delete block;
            block = next;
        }
    }
}

}  // namespace hal
