// EmulatedEightBitOsd: 8-bit drawing on a direct-colour plane: each palette index is converted
// through a 256-entry table into a pixel buffer the size of the whole OSD, which is then blitted
// through the proxy. Every blit is clipped to the OSD and to the source bitmap first, so that no
// caller can run past the buffer. The buffer is allocated once, never per blit.
#ifndef SLX_AV_EMULATEDEIGHTBITOSD_H
#define SLX_AV_EMULATEDEIGHTBITOSD_H

#include "slx/av/EightBitOsdInterface.h"
#include "slx/av/OSDProxy.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

template <typename Pixel>
class EmulatedEightBitOsd : public EightBitOsdInterface {
public:
    void blit(int x, int y, int width, int height, int bitmapWidth, int bitmapHeight, const unsigned char* pixels,
              int sourceX, int sourceY) override {
        if (pixels == nullptr || !clip(x, y, width, height, bitmapWidth, bitmapHeight, sourceX, sourceY)) return;
        for (int row = 0; row < height; ++row) {
            const unsigned char* in = pixels + std::size_t(sourceY + row) * std::size_t(bitmapWidth) + std::size_t(sourceX);
            Pixel* out = m_buffer.get() + std::size_t(row) * std::size_t(width);
            for (int column = 0; column < width; ++column) out[column] = m_colours[in[column]];
        }
        proxy().blit(x, y, width, height, width, height, reinterpret_cast<const unsigned char*>(m_buffer.get()), 0, 0);
    }
    void clear(const zaze::ColourData& index) override {
        proxy().clear(zaze::ColourData(m_colours[index.value() & 0xFFu]), nullptr);
    }
    void setPalette(const zaze::Colour* colours) override {
        if (colours == nullptr) return;
        for (unsigned i = 0; i < 256; ++i) m_colours[i] = convert(colours[i]);
    }
    // The table entry of an index.
    Pixel colourOf(unsigned char index) const { return m_colours[index]; }

protected:
    explicit EmulatedEightBitOsd(OSDProxy& proxy) : EightBitOsdInterface(proxy), m_colours() {}
    virtual Pixel convert(const zaze::Colour& colour) const = 0;
    bool allocate() {
        m_buffer.reset(new (std::nothrow) Pixel[std::size_t(width()) * std::size_t(height()) + 1]);
        return m_buffer != nullptr;
    }

private:
    // Clips the destination to the OSD and the source to the bitmap, moving both together; false
    // when nothing is left.
    bool clip(int& x, int& y, int& width, int& height, int bitmapWidth, int bitmapHeight, int& sourceX, int& sourceY) const {
        if (width <= 0 || height <= 0 || bitmapWidth <= 0 || bitmapHeight <= 0) return false;
        int shift = std::max({0, -x, -sourceX});
        x += shift, sourceX += shift, width -= shift;
        shift = std::max({0, -y, -sourceY});
        y += shift, sourceY += shift, height -= shift;
        width = std::min({width, int(this->width()) - x, bitmapWidth - sourceX});
        height = std::min({height, int(this->height()) - y, bitmapHeight - sourceY});
        return width > 0 && height > 0;
    }

    Pixel m_colours[256];
    std::unique_ptr<Pixel[]> m_buffer;
};

#endif
