#include "hal/Factory.h"

#include "hal/ARGB4444ColourAPI.h"
#include "hal/ARGB8888ColourAPI.h"
#include "hal/BilinearImageScaler.h"
#include "hal/CLUT8ColourAPI.h"
#include "hal/ColourAPIImageConverter.h"
#include "hal/DrawContext.h"
#include "hal/JpegImageDecoder.h"
#include "hal/MemoryBufferSource.h"
#include "hal/MutableImage.h"
#include "hal/OfflineImageDecoder.h"
#include "hal/OffScreenPixelBuffer.h"
#include "hal/OsdPixelBuffer.h"
#include "hal/Renderer.h"
#include "hal/Surface.h"
#include "hal/VideoSurface.h"

#include <new>

namespace hal {

Factory* createFactory(const ScreenSize& screen, zaze::ColourModel model, const AnyPaletteAPI* palette) {
    return new (std::nothrow) Factory(screen, model, palette);
}

Factory::Factory(const ScreenSize& screen, zaze::ColourModel model, const AnyPaletteAPI* palette)
    : m_screen(screen), m_palette(palette), m_model(model) {
    // ---- Images ----
    m_pngDecoder.reset(new (std::nothrow) PngImageDecoder(true));
    m_convertMutex.initialise();
    // ---- End of images ----
    if (palette == nullptr) return;
    switch (model.model()) {
    case zaze::ColourModel::CLUT8: m_colourAPI.reset(createColourAPI_CLUT8(*palette)); break;
    case zaze::ColourModel::ARGB4444: m_colourAPI.reset(createColourAPI_ARGB4444(*palette)); break;
    case zaze::ColourModel::ARGB8888: m_colourAPI.reset(createColourAPI_ARGB8888(*palette)); break;
    default: break;
    }
}

Factory::~Factory() {
    // The decoder's thread ends before the colour API its call-backs may convert with goes.
    m_pngDecoder.reset();
}

AnyRenderer* Factory::createRenderer(const char* name, AnyDrawContext& context) {
    if (!m_colourAPI) return nullptr;
    return new (std::nothrow) Renderer(m_screen, context, name);
}

AnyDrawContext* Factory::createOnScreenDrawContext(AnyBlit& blit, bool pixelBlending) {
    if (!m_colourAPI) return nullptr;
    std::unique_ptr<OsdPixelBuffer> buffer(new (std::nothrow) OsdPixelBuffer(blit, m_colourAPI->pixelSize()));
    if (!buffer) return nullptr;
    DrawContext* context =
        new (std::nothrow) DrawContext(*buffer, m_screen, m_screen.width, m_screen.height, *m_colourAPI, pixelBlending);
    if (context != nullptr) buffer.release();
    return context;
}

AnyDrawContext* Factory::createOffScreenDrawContext(int width, int height) {
    if (!m_colourAPI) return nullptr;
    std::unique_ptr<OffScreenPixelBuffer> buffer(new (std::nothrow) OffScreenPixelBuffer(width, height, m_colourAPI->pixelSize()));
    if (!buffer || !buffer->hasPixels()) return nullptr;
    DrawContext* context = new (std::nothrow) DrawContext(*buffer, m_screen, width, height, *m_colourAPI, false);
    if (context != nullptr) buffer.release();
    return context;
}

AnySurface* Factory::createSurface(AnyRenderer& renderer, int x, int y, int width, int height) {
    return new (std::nothrow) Surface(renderer, x, y, width, height);
}

AnySurface* Factory::createVideoSurface(AnyRenderer& renderer, int x, int y, int width, int height) {
    return new (std::nothrow) VideoSurface(renderer, x, y, width, height);
}

// ---- Images ----

AnyMutableImage* Factory::createImage(AnyImageDecoder& decoder, const unsigned char* data, unsigned int length,
                                      ImageFrameCallback callback, void* first, void* second, bool convert) {
    if (!m_colourAPI) return nullptr;
    MemoryBufferSource source(data, length);
    ImageProperties requested(0, 0, 0, 0, m_colourAPI->colourModel(), false);
    if (decoder.initialize() != 0) return nullptr;
    MutableImage* image = new (std::nothrow) MutableImage;
    if (image == nullptr) return nullptr;
    if (decoder.decodeImage(source, *image, &requested, callback, first, second) != 0) {
        delete image;
        return nullptr;
    }
    return convert ? convertImage(image) : image;
}

AnyMutableImage* Factory::createPngImage(const unsigned char* data, unsigned int length) {
    return createPngImage(data, length, nullptr, nullptr, nullptr);
}

AnyMutableImage* Factory::createPngImage(const unsigned char* data, unsigned int length, ImageFrameCallback callback,
                                         void* first, void* second) {
    if (!m_pngDecoder) return nullptr;
    return createImage(*m_pngDecoder, data, length, callback, first, second, true);
}

void Factory::destroyPngImage(void* handle) {
    if (m_pngDecoder) m_pngDecoder->stopDecoding(handle);
}

AnyMutableImage* Factory::createJpegImage(const unsigned char* data, unsigned int length) {
    JpegImageDecoder decoder;
    return createImage(decoder, data, length, nullptr, nullptr, nullptr, true);
}

AnyMutableImage* Factory::createOfflineImage(const unsigned char* data, unsigned int length) {
    if (m_palette == nullptr) return nullptr;
    OfflineImageDecoder decoder(m_palette->palette());
    return createImage(decoder, data, length, nullptr, nullptr, nullptr, m_model != zaze::ColourModel::CLUT8);
}

AnyMutableImage* Factory::createScaledImage(const AnyImage& image, int width, int height) {
    MutableImage* scaled = new (std::nothrow) MutableImage;
    if (scaled == nullptr) return nullptr;
    BilinearImageScaler scaler;
    if (!scaled->create(width, height, image.horizontalResDpm(), image.verticalResDpm(), image.colourModel(),
                        image.isTransparent()) ||
        scaler.initialize() != 0 || scaler.convert(image, *scaled) != 0) {
        delete scaled;
        return nullptr;
    }
    return scaled;
}

// ---- End of images ----

// ---- Image conversion ----

AnyMutableImage* Factory::convertImage(AnyMutableImage* image) {
    if (image == nullptr) return nullptr;
    if (!m_colourAPI) {
        delete image;
        return nullptr;
    }
    ZidadMutexLock lock(m_convertMutex);
    ColourAPIImageConverter converter(*m_colourAPI);
    if (converter.initialize() != 0) {
        delete image;
        return nullptr;
    }
    if (converter.convert(*image) == 0) return image;
    MutableImage converted;
    if (converter.convert(*image, converted) == 0) converted.copyTo(image);
    return image;
}

// ---- End of image conversion ----

}  // namespace hal
