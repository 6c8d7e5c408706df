/*
 * Holds a picture's description and manages the lifetime of its palette. One pointer serves owned
 * and borrowed palettes alike, and the flag beside it decides whether freeing deletes. Replacing a
 * palette goes through freePalette, which drops the old one by that flag before the new pointer
 * and flag are set.
 */
#include "hal/ImageProperties.h"

#include "hal/DynamicPalette.h"

#include <climits>
#include <cstdint>
#include <new>

namespace hal {

namespace {

int rowLength(int width, const zaze::ColourModel& model) {
    // The product is taken in 64 bits so that it can be range-checked: 600,000,000 pixels of 4
    // bytes exceed INT_MAX and give 0.
    int64_t length = int64_t(width) * int64_t(model.pixelSize());
    return length < 0 || length > INT_MAX ? 0 : int(length);
}

}  // namespace

ImageProperties::ImageProperties()
    : m_width(0), m_height(0), m_rowlen(0), m_model(zaze::ColourModel::ARGB8888), m_palette(nullptr), m_ownsPalette(true),
      m_transparent(false), m_horizontalResDpm(0), m_verticalResDpm(0) {}

ImageProperties::ImageProperties(int width, int height, int horizontalResDpm, int verticalResDpm, zaze::ColourModel model,
                                 bool transparent)
    : m_width(width), m_height(height), m_rowlen(rowLength(width, model)), m_model(model), m_palette(nullptr),
      m_ownsPalette(true), m_transparent(transparent), m_horizontalResDpm(horizontalResDpm),
      m_verticalResDpm(verticalResDpm) {}

// Delegating first sets the palette to null, so the freePalette call inside copy has no stray
// pointer to delete.
ImageProperties::ImageProperties(const ImageProperties& other) : ImageProperties() { copy(other); }

ImageProperties& ImageProperties::operator=(const ImageProperties& other) {
    if (this != &other) copy(other);
    return *this;
}

ImageProperties::~ImageProperties() { freePalette(); }

bool ImageProperties::copy(const ImageProperties& other) {
    if (this == &other) return true;
    freePalette();
    m_width = other.m_width;
    m_height = other.m_height;
    m_rowlen = other.m_rowlen;
    m_model = other.m_model;
    m_transparent = other.m_transparent;
    m_horizontalResDpm = other.m_horizontalResDpm;
    m_verticalResDpm = other.m_verticalResDpm;
    if (other.m_palette == nullptr) return true;
    return copyPalette(*other.m_palette);
}

void ImageProperties::adoptPalette(AnyPalette* palette) {
    // Freeing first would delete the very palette about to be stored.
    if (palette == m_palette && palette != nullptr) return;
    freePalette();
    m_palette = palette;
    m_ownsPalette = true;
}

void ImageProperties::usePalette(const AnyPalette* palette) {
    // An owned palette passed back in stays owned, and is still deleted by freePalette.
    if (palette == m_palette && palette != nullptr) return;
    freePalette();
    m_palette = palette;
    m_ownsPalette = false;
}

bool ImageProperties::copyPalette(const AnyPalette& palette) {
    // A palette held but only borrowed goes on, and is replaced by an owned copy.
    if (&palette == m_palette && m_ownsPalette) return true;
    // The copy is made before the old palette goes: it may be the one copied.
    DynamicPalette* copied = new (std::nothrow) DynamicPalette;
    bool made = copied != nullptr && copied->copy(palette);
    if (!made) {
        delete copied;
        copied = nullptr;
    }
    // The old palette goes even when the copy failed, leaving none.
    freePalette();
    m_palette = copied;
    m_ownsPalette = true;
    return made;
}

void ImageProperties::freePalette() {
    if (m_ownsPalette) delete m_palette;
    m_palette = nullptr;
    m_ownsPalette = true;
}

}  // namespace hal
