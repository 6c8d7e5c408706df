#include "slx/av/IVRAPaletteAPI.h"

#include <algorithm>
#include <new>

IVRAPaletteAPI::IVRAPaletteAPI() : m_stale(true), m_pixelBlending(false) {}

IVRAPaletteAPI::~IVRAPaletteAPI() {}

bool IVRAPaletteAPI::initialise() {
    if (m_row == nullptr) m_row.reset(new (std::nothrow) unsigned char[256]());
    return m_row != nullptr;
}

bool IVRAPaletteAPI::setPalette(const zaze::Colour* colours, unsigned count) {
    if (colours == nullptr || count == 0) return false;
    if (m_palette.compare(colours, count)) return true;
    if (!m_palette.copy(colours, count)) return false;
    m_stale = true;
    return !m_palette.isEmpty();
}

bool IVRAPaletteAPI::setPixelBlending(bool enabled) {
    bool switchedOn = enabled && !m_pixelBlending;
    m_pixelBlending = enabled;
    if (switchedOn && m_stale) return !m_palette.isEmpty();
    return true;
}

zaze::Colour IVRAPaletteAPI::getColourAtIndex(unsigned char index) const {
    if (m_palette.isEmpty()) return zaze::Colour();
    unsigned last = m_palette.size() - 1;
    return m_palette[static_cast<unsigned char>(std::min<unsigned>(index, last))];
}

bool IVRAPaletteAPI::isTransparent(unsigned char index) const {
    return !m_palette.isEmpty() && getColourAtIndex(index).alpha != 255;
}

bool IVRAPaletteAPI::isFullyTransparent(unsigned char index) const {
    return !m_palette.isEmpty() && getColourAtIndex(index).alpha == 0;
}

unsigned char IVRAPaletteAPI::getNearestColour(const zaze::Colour& colour, zaze::Colour* out) const {
    unsigned char index = colour.alpha <= 24 ? getTransparentColourIndex() : m_palette.nearest(colour, nullptr);
    if (out != nullptr) *out = getColourAtIndex(index);
    return index;
}

unsigned char IVRAPaletteAPI::combine(unsigned char a, unsigned char b, unsigned char alpha) {
    return static_cast<unsigned char>((((256u - alpha) * b) >> 8) + (alpha * unsigned(a)) / 256u);
}

zaze::Colour IVRAPaletteAPI::combine(const zaze::Colour& top, const zaze::Colour& bottom) {
    if (top.alpha >= 230) return top;
    if (top.alpha < 25) return bottom;
    unsigned a = top.alpha;
    auto mix = [a](unsigned t, unsigned b) { return static_cast<uint8_t>(((t * a) >> 8) + ((b * (256 - a)) >> 8)); };
    return zaze::Colour(mix(top.alpha, bottom.alpha), mix(top.red, bottom.red), mix(top.green, bottom.green),
                        mix(top.blue, bottom.blue));
}

unsigned char IVRAPaletteAPI::directBlend(unsigned char a, unsigned char b) const {
    if (m_palette.isEmpty()) return 0;
    return getNearestColour(combine(getColourAtIndex(a), getColourAtIndex(b)), nullptr);
}

bool IVRAPaletteAPI::createIVRAColourBlendTable() const {
    if (m_table == nullptr) m_table.reset(new (std::nothrow) unsigned char[256 * 256]());
    if (m_table == nullptr || m_palette.isEmpty()) return false;
    unsigned size = std::min(m_palette.size(), 256u);
    for (unsigned i = 0; i < size; ++i) {
        for (unsigned j = 0; j < size; ++j) {
            m_table[i * 256 + j] = directBlend(static_cast<unsigned char>(i), static_cast<unsigned char>(j));
        }
    }
    m_stale = false;
    return true;
}

unsigned char IVRAPaletteAPI::blendColours(unsigned char source, unsigned char destination) const {
    if (m_stale) createIVRAColourBlendTable();
    if (m_stale) return directBlend(source, destination);
    return m_table != nullptr ? m_table[source * 256 + destination] : 0;
}

const unsigned char* IVRAPaletteAPI::getBlendRow(unsigned char index) const {
    if (m_stale) createIVRAColourBlendTable();
    if (!m_stale) return m_table != nullptr ? &m_table[index * 256] : nullptr;
    if (m_palette.isEmpty() || m_row == nullptr) return nullptr;
    unsigned size = std::min(m_palette.size(), 256u);
    for (unsigned j = 0; j < size; ++j) m_row[j] = directBlend(index, static_cast<unsigned char>(j));
    return m_row.get();
}
