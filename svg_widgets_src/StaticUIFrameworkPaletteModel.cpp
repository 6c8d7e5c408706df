#include "svg_widgets_src/StaticUIFrameworkPaletteModel.h"

#include "ui_framework_src/UIFramework.h"
#include "utilities/QuoltIntHashTable.h"

#include <cstring>

namespace {
const int kBuckets = 256;

bool samePalette(const IVRAPaletteResource& a, const IVRAPaletteResource& b) {
    return a.count == b.count && std::memcmp(a.entries, b.entries, sizeof a.entries) == 0;
}
}  // namespace

StaticUIFrameworkPaletteModel::StaticUIFrameworkPaletteModel(UIFramework& framework, bool extraTextTransparency)
    : m_framework(framework), m_extraTextTransparency(extraTextTransparency), m_indexes(), m_filled(false) {
    for (int i = 0; i < 256; ++i) m_indexes[i] = i;
}

StaticUIFrameworkPaletteModel::~StaticUIFrameworkPaletteModel() = default;

void StaticUIFrameworkPaletteModel::fill(const IVRAPaletteResource& palette) {
    m_palette = palette;
    m_table.reset(new QuoltIntHashTable(kBuckets));
    int count = palette.count < 0 ? 0 : (palette.count > 256 ? 256 : palette.count);
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = palette.entries[i];
        QuoltIntHashTable::HashEntry entry;
        entry.key = calculateHashKey(e[1], e[2], e[3], e[0]);
        entry.data = &m_indexes[i];
        entry.release = nullptr;
        // A colour already present keeps its lower index.
        m_table->insert(entry);
    }
    m_filled = true;
}

int StaticUIFrameworkPaletteModel::getColourValue(rgba_drawing_colour colour) {
    IVRAPaletteResource now = m_framework.getPalette();
    if (!m_filled || !samePalette(now, m_palette)) fill(now);
    QuoltIntHashTable::HashItem* item = m_table->lookup(calculateHashKey(colour.red, colour.green, colour.blue, colour.alpha));
    return item == nullptr ? 0 : *static_cast<int*>(item->data);
}
