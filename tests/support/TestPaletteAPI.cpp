#include "tests/support/TestPaletteAPI.h"

#include <algorithm>

bool TestPaletteAPI::setPalette(const zaze::Colour* colours, unsigned count) {
    if (colours == nullptr || count == 0) return false;
    if (m_palette.compare(colours, count)) return true;
    if (!m_palette.copy(colours, count)) return false;
    m_stale = true;
    return !m_palette.isEmpty();
}

zaze::Colour TestPaletteAPI::getColourAtIndex(unsigned char index) const {
    if (m_palette.isEmpty()) return zaze::Colour();
    unsigned last = m_palette.size() - 1;
    return m_palette[static_cast<unsigned char>(std::min<unsigned>(index, last))];
}

bool TestPaletteAPI::isTransparent(unsigned char index) const {
    return !m_palette.isEmpty() && getColourAtIndex(index).alpha != 255;
}

bool TestPaletteAPI::isFullyTransparent(unsigned char index) const {
    return !m_palette.isEmpty() && getColourAtIndex(index).alpha == 0;
}

unsigned char TestPaletteAPI::getNearestColour(const zaze::Colour& colour, zaze::Colour* out) const {
    unsigned char index = colour.alpha <= 24 ? getTransparentColourIndex() : m_palette.nearest(colour, nullptr);
    if (out != nullptr) *out = getColourAtIndex(index);
    return index;
}

zaze::Colour TestPaletteAPI::combine(const zaze::Colour& top, const zaze::Colour& bottom) {
    if (top.alpha >= 230) return top;
    if (top.alpha < 25) return bottom;
    unsigned a = top.alpha;
    auto mix = [a](unsigned t, unsigned b) { return static_cast<uint8_t>(((t * a) >> 8) + ((b * (256 - a)) >> 8)); };
    return zaze::Colour(mix(top.alpha, bottom.alpha), mix(top.red, bottom.red), mix(top.green, bottom.green),
                        mix(top.blue, bottom.blue));
}

unsigned char TestPaletteAPI::directBlend(unsigned char a, unsigned char b) const {
    if (m_palette.isEmpty()) return 0;
    return getNearestColour(combine(getColourAtIndex(a), getColourAtIndex(b)), nullptr);
}

bool TestPaletteAPI::createBlendTable() const {
    if (!m_table) m_table.reset(new unsigned char[256 * 256]());
    if (m_palette.isEmpty()) return false;
    unsigned size = std::min(m_palette.size(), 256u);
    for (unsigned i = 0; i < size; ++i)
        for (unsigned j = 0; j < size; ++j)
            m_table[i * 256 + j] = directBlend(static_cast<unsigned char>(i), static_cast<unsigned char>(j));
    m_stale = false;
    return true;
}

unsigned char TestPaletteAPI::blendColours(unsigned char source, unsigned char destination) const {
    if (m_stale) createBlendTable();
    if (m_stale) return directBlend(source, destination);
    return m_table[source * 256 + destination];
}

const unsigned char* TestPaletteAPI::getBlendRow(unsigned char index) const {
    if (m_stale) createBlendTable();
    if (m_stale) return nullptr;
    return &m_table[index * 256];
}

std::vector<zaze::Colour> TestPaletteAPI::standardPalette(const std::vector<zaze::Colour>& first) {
    std::vector<zaze::Colour> colours(first.begin(), first.end());
    for (unsigned g = 0; colours.size() < 255 && g < 64; ++g) {
        uint8_t v = static_cast<uint8_t>(g * 4 + 2);
        colours.push_back(zaze::Colour(255, v, v, v));
    }
    for (unsigned i = 0; colours.size() < 255; ++i) {
        uint8_t r = static_cast<uint8_t>((i * 37) % 6 * 51), g = static_cast<uint8_t>((i / 6) % 6 * 51),
                b = static_cast<uint8_t>((i / 36) % 6 * 51);
        colours.push_back(zaze::Colour(255, r, g, b));
    }
    colours.resize(255);
    colours.push_back(zaze::Colour(0, 0, 0, 0));
    return colours;
}
