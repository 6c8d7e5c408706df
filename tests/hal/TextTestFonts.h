// A font of the text tests whose metrics are easy to reckon with: every printable ASCII character
// (and "é", "€" and the no-break space beyond) is a solid greyscale block 7 pixels wide and 12
// high, its pen at the block's top-left corner, advancing 10 pixels; the space is blank, the full
// stop a 2 x 2 square at the bottom advancing 4, and the underscore has no ink and no advance. Its
// metric unit is the pixel.
#ifndef TESTS_HAL_TEXTTESTFONTS_H
#define TESTS_HAL_TEXTTESTFONTS_H

#include "hal/BitmapFont.h"

#include <memory>
#include <vector>

namespace texttest {

class GridFont {
public:
    static const int kAdvance = 10, kWidth = 7, kHeight = 12;

    GridFont() : m_data(size_t(kWidth) * kHeight + 2 * 2, 255), m_records(95 + 3, hal::GlyphDimensions{0, 0, kHeight, kWidth, kAdvance, 0}) {
        m_records[' ' - 32] = {0, 0, kHeight, 0, kAdvance, 0};
        m_records['.' - 32] = {kHeight - 2, 0, kHeight, 2, 4, unsigned(kWidth * kHeight)};
        m_records['_' - 32] = {0, 0, 0, 0, 0, 0};
        m_records[95] = {0, 0, kHeight, 0, kAdvance, 0};  // the no-break space, code 127
        font.reset(new hal::BitmapFont(hal::GlyphDimensions{0, 0, kHeight, kWidth, kAdvance, 0}, m_records.data(),
                                       m_data.data(), 3, m_sequences, true, false, int(m_records.size())));
    }
    const hal::BitmapFont& operator*() const { return *font; }

    std::unique_ptr<hal::BitmapFont> font;

private:
    std::vector<unsigned char> m_data;
    std::vector<hal::GlyphDimensions> m_records;
    // Codes 127, 128 and 129: the no-break space, "é" and "€".
    const unsigned int m_sequences[3] = {0xC2A0, 0xC3A9, 0xE282AC};
};

}  // namespace texttest

#endif
