// StaticUIFrameworkPaletteModel: the palette index of a drawing colour in the UI framework's OSD
// palette, through a hash table of the palette's colours (the lowest index of a colour wins), and
// the extra text transparency switch fixed at construction. The table is built from a copy of the
// palette on the first lookup, and built again whenever the framework's palette no longer equals
// that copy, so that a palette installed later is seen. UI thread only.
#ifndef SVG_WIDGETS_SRC_STATICUIFRAMEWORKPALETTEMODEL_H
#define SVG_WIDGETS_SRC_STATICUIFRAMEWORKPALETTEMODEL_H

#include "ivra/IVRAPaletteResource.h"
#include "svg_widgets_src/PaletteModel.h"

#include <memory>

class QuoltIntHashTable;
class UIFramework;

class StaticUIFrameworkPaletteModel : public PaletteModel {
public:
    StaticUIFrameworkPaletteModel(UIFramework& framework, bool extraTextTransparency);
    ~StaticUIFrameworkPaletteModel() override;

    // The index of the first palette entry equal to the colour, or 0 when there is none.
    int getColourValue(rgba_drawing_colour colour) override;
    bool isExtraTextTransparencyEnabled() override { return m_extraTextTransparency; }

    static unsigned calculateHashKey(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
        return (unsigned(alpha) << 24) | (unsigned(red) << 16) | (unsigned(green) << 8) | unsigned(blue);
    }

private:
    StaticUIFrameworkPaletteModel(const StaticUIFrameworkPaletteModel&) = delete;
    StaticUIFrameworkPaletteModel& operator=(const StaticUIFrameworkPaletteModel&) = delete;

    void fill(const IVRAPaletteResource& palette);

    UIFramework& m_framework;
    bool m_extraTextTransparency;
    IVRAPaletteResource m_palette;
    std::unique_ptr<QuoltIntHashTable> m_table;
    int m_indexes[256];
    bool m_filled;
};

#endif
