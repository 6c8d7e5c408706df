/*
 * Manages the life of one pixel array, whose pointer also serves as the validity flag. create()
 * works only from the empty state and destroy() returns to it, resetting the properties along with
 * the pixels. copyTo() drives the target through the same cycle when it has to be rebuilt.
 */
#include "hal/MutableImage.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace hal {

MutableImage::~MutableImage() { destroy(); }

const unsigned char* MutableImage::getPixels(int x, int y) const {
    if (m_pixels == nullptr) return nullptr;
    // The offset is computed in pointer width, so y x rowlen cannot overflow an int; x and y must
    // lie inside the image.
    return m_pixels + ptrdiff_t(x) * m_properties.pixelSize() + ptrdiff_t(y) * m_properties.rowlen();
}

unsigned char* MutableImage::writePixels(int x, int y) {
    if (m_pixels == nullptr) return nullptr;
    return m_pixels + ptrdiff_t(x) * m_properties.pixelSize() + ptrdiff_t(y) * m_properties.rowlen();
}

bool MutableImage::create(int width, int height, int horizontalResDpm, int verticalResDpm, zaze::ColourModel model,
                          bool transparent) {
    // A valid image is never replaced; it must be destroyed first.
    if (m_pixels != nullptr) return false;
    m_properties = ImageProperties(width, height, horizontalResDpm, verticalResDpm, model, transparent);
    // The product is formed in 64 bits so that an oversized picture is caught by the INT_MAX test
    // instead of wrapping to a small count.
    int64_t bytes = int64_t(height) * int64_t(m_properties.rowlen());
    // Zeroed memory: the large arrays of a picture come as untouched zero pages.
    if (width > 0 && height > 0 && bytes > 0 && bytes <= INT_MAX)
        m_pixels = static_cast<unsigned char*>(std::calloc(size_t(bytes), 1));
    if (m_pixels == nullptr) {
        m_properties = ImageProperties();
        return false;
    }
    return true;
}

void MutableImage::destroy() {
    std::free(m_pixels);
    m_pixels = nullptr;
    m_properties = ImageProperties();
}

bool MutableImage::copyTo(AnyMutableImage* target) {
    if (target == nullptr || target == this || m_pixels == nullptr) return false;
    // The destroyed target is no longer valid, so the next test creates it anew in this image's
    // model.
    if (target->colourModel() != colourModel()) target->destroy();
    if (!target->isValid()) {
        if (!target->create(width(), height(), horizontalResDpm(), verticalResDpm(), colourModel(), isTransparent()))
            return false;
    } else if (target->width() < width() || target->height() < height()) {
        return false;
    }
    size_t bytes = size_t(width()) * size_t(m_properties.pixelSize());
    // Rows are copied singly because a larger target has its own row length; its extra columns and
    // rows keep their contents.
    for (int y = 0; y < height(); ++y) std::memcpy(target->writePixels(0, y), getPixels(0, y), bytes);
    // Without a palette here, the target's palette stays as it is.
    if (palette() != nullptr) target->copyPalette(*palette());
    return true;
}

}  // namespace hal
