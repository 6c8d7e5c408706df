// A palette interface for the graphics layer's tests and benchmarks, as the UI's OSD palette
// service answers: the palette's own copy of up to 256 colours, the last entry the transparent
// index, colours of alpha 24 or less mapped to it, and blends of two entries looked up in a
// 256 x 256 table built lazily after each palette change (top alpha 230 or more counts as opaque,
// below 25 as transparent).
#ifndef TESTS_SUPPORT_TESTPALETTEAPI_H
#define TESTS_SUPPORT_TESTPALETTEAPI_H

#include "hal/AnyPaletteAPI.h"
#include "hal/DynamicPalette.h"

#include <memory>
#include <vector>

class TestPaletteAPI : public hal::AnyPaletteAPI {
public:
    // False for no colours; true without a change for the colours it holds.
    bool setPalette(const zaze::Colour* colours, unsigned count);

    zaze::Colour getColourAtIndex(unsigned char index) const override;
    unsigned char getNumberOfPaletteColours() const override { return static_cast<unsigned char>(m_palette.size()); }
    bool isTransparent(unsigned char index) const override;
    bool isFullyTransparent(unsigned char index) const override;
    unsigned char getTransparentColourIndex() const override { return static_cast<unsigned char>(m_palette.size() - 1); }
    unsigned char blendColours(unsigned char source, unsigned char destination) const override;
    const unsigned char* getBlendRow(unsigned char index) const override;
    unsigned char getNearestColour(const zaze::Colour& colour, zaze::Colour* out) const override;
    const hal::AnyPalette& palette() const override { return m_palette; }

    // Each component of top over bottom by top's alpha: ((top x a) >> 8) + ((bottom x (256 - a))
    // >> 8), modulo 256.
    static zaze::Colour combine(const zaze::Colour& top, const zaze::Colour& bottom);
    // Builds the table now; false for an empty palette.
    bool createBlendTable() const;
    bool tableStale() const { return m_stale; }
    // The index of entry a blended over entry b, computed without the table.
    unsigned char directBlend(unsigned char a, unsigned char b) const;

    // 256 colours: the colours given first, then a grey ramp and a spread of hues, the last entry
    // fully transparent.
    static std::vector<zaze::Colour> standardPalette(const std::vector<zaze::Colour>& first);

private:
    hal::DynamicPalette m_palette;
    mutable bool m_stale = true;
    mutable std::unique_ptr<unsigned char[]> m_table;
};

#endif
