// IVRAPaletteAPI: the UI's OSD palette as the graphics factory asks of it when the OSD is an
// 8-bit palette plane: its own copy of up to 256 colours, the last entry the transparent index,
// the nearest entry of a colour (alpha 24 or less maps to the transparent index), and blends of
// two entries, looked up in a 256 x 256 table built lazily at the first blend after each palette
// change (computed one by one when the table cannot be had).
#ifndef SLX_AV_IVRAPALETTEAPI_H
#define SLX_AV_IVRAPALETTEAPI_H

#include "hal/AnyPaletteAPI.h"
#include "hal/DynamicPalette.h"

#include <memory>

class IVRAPaletteAPI : public hal::AnyPaletteAPI {
public:
    IVRAPaletteAPI();
    ~IVRAPaletteAPI() override;

    // Makes the row buffer; false when it cannot.
    bool initialise();
    // False for no colours; true without a change when it holds exactly these colours; otherwise
    // copies them, marks the blend table stale and answers whether the palette has colours.
    bool setPalette(const zaze::Colour* colours, unsigned count);
    bool setPixelBlending(bool enabled);

    zaze::Colour getColourAtIndex(unsigned char index) const override;
    // The count as one byte: a full palette of 256 reports 0.
    unsigned char getNumberOfPaletteColours() const override { return static_cast<unsigned char>(m_palette.size()); }
    bool isTransparent(unsigned char index) const override;
    bool isFullyTransparent(unsigned char index) const override;
    unsigned char getTransparentColourIndex() const override { return static_cast<unsigned char>(m_palette.size() - 1); }
    unsigned char blendColours(unsigned char source, unsigned char destination) const override;
    const unsigned char* getBlendRow(unsigned char index) const override;
    unsigned char getNearestColour(const zaze::Colour& colour, zaze::Colour* out) const override;
    const hal::AnyPalette& palette() const override { return m_palette; }

    // ((256 - alpha) x b >> 8) + (alpha x a / 256), as one byte.
    static unsigned char combine(unsigned char a, unsigned char b, unsigned char alpha);
    // Top over bottom: top when its alpha is 230 or more, bottom below 25, otherwise each
    // component ((top x a) >> 8) + ((bottom x (256 - a)) >> 8) modulo 256.
    static zaze::Colour combine(const zaze::Colour& top, const zaze::Colour& bottom);
    // Builds the table now; false for an empty palette or when the table cannot be had.
    bool createIVRAColourBlendTable() const;
    bool blendTableStale() const { return m_stale; }
    // The nearest index of entry a over entry b, without the table (0 for an empty palette).
    unsigned char directBlend(unsigned char a, unsigned char b) const;

private:
    IVRAPaletteAPI(const IVRAPaletteAPI&) = delete;
    IVRAPaletteAPI& operator=(const IVRAPaletteAPI&) = delete;

    mutable bool m_stale;
    bool m_pixelBlending;
    hal::DynamicPalette m_palette;
    std::unique_ptr<unsigned char[]> m_row;
    mutable std::unique_ptr<unsigned char[]> m_table;
};

#endif
