/*
 * Converts palette indices to pixels of the chosen colour model. Both filling forms of create()
 * first go through the plain one, which checks the arguments, settles the model and allocates
 * zeroed bytes; they then write through a colour API object picked for that model. An image must
 * be destroyed before it can be created again.
 */
#include "slx/av/subtitle/HalPixmapImage.h"

#include "slx/av/subtitle/AnySubtitleColourAPI.h"

std::unique_ptr<AnySubtitleColourAPI> AnySubtitleColourAPI::create(zaze::ColourModel model, const zaze::Colour* palette) {
    switch (model.model()) {
        case zaze::ColourModel::CLUT8: return std::unique_ptr<AnySubtitleColourAPI>(new SubtitleCLUT8API(palette));
        case zaze::ColourModel::ARGB4444: return std::unique_ptr<AnySubtitleColourAPI>(new SubtitleARGB4444API(palette));
        default: return std::unique_ptr<AnySubtitleColourAPI>(new SubtitleARGB8888API(palette));
    }
}

bool HalPixmapImage::create(const USize& size, const zaze::Colour* palette, zaze::ColourModel model) {
    if (!m_pixels.empty() || size.width <= 0 || size.height <= 0 || palette == nullptr) return false;
    m_model = model;
    // A model without a pixel size would ask for 0 bytes, which the buffer refuses.
    if (m_model.pixelSize() == 0) m_model = zaze::ColourModel::ARGB8888;
    m_width = size.width;
    m_height = size.height;
    m_palette = palette;
    m_transparent = false;
    if (!m_pixels.allocate(size_t(m_width) * size_t(m_height) * m_model.pixelSize(), 0)) {
        // Keeps the dimensions in step with the empty buffer.
        m_width = m_height = 0;
        return false;
    }
    return true;
}

bool HalPixmapImage::create(const USize& size, int rowLength, const unsigned char* indices, const zaze::Colour* palette,
                            zaze::ColourModel model) {
    if (indices == nullptr || rowLength < size.width || !create(size, palette, model)) return false;
    // Uses m_model, not the argument, because create() may have replaced it and the writer must
    // match the buffer's pixel size.
    std::unique_ptr<AnySubtitleColourAPI> api = AnySubtitleColourAPI::create(m_model, palette);
    void* out = m_pixels.data();
    for (int y = 0; y < m_height; ++y) {
        const unsigned char* row = indices + size_t(y) * rowLength;
        for (int x = 0; x < m_width; ++x) {
            api->setPixel(out, row[x]);
            // A single transparent index marks the whole image.
            if (api->isTransparent(row[x])) m_transparent = true;
        }
    }
    return true;
}

bool HalPixmapImage::create(const USize& size, const zaze::Colour* palette, unsigned char index, zaze::ColourModel model) {
    if (!create(size, palette, model)) return false;
    std::unique_ptr<AnySubtitleColourAPI> api = AnySubtitleColourAPI::create(m_model, palette);
    void* out = m_pixels.data();
    for (size_t n = size_t(m_width) * m_height; n > 0; --n) api->setPixel(out, index);
    m_transparent = api->isTransparent(index);
    return true;
}

void HalPixmapImage::destroy() {
    m_pixels.release();
    m_width = m_height = 0;
}

const unsigned char* HalPixmapImage::getPixels(int x, int y) const {
    if (m_pixels.empty()) return nullptr;
    // With width 10 and 4 bytes a pixel, (3, 2) lies at (2 * 10 + 3) * 4 = 92.
    return m_pixels.data() + (size_t(y) * m_width + x) * m_model.pixelSize();
}
