#include "hal/Factory.h"

#include "hal/ARGB4444ColourAPI.h"
#include "hal/ARGB8888ColourAPI.h"
#include "hal/BitmapFont.h"
#include "hal/CLUT8ColourAPI.h"
#include "hal/DrawContext.h"
#include "hal/MhegBitmapFont.h"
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
    // Fonts: FreeType for every factory, with or without a palette.
    m_freeType.reset(new (std::nothrow) FreeTypeCreator);
    if (m_freeType && !m_freeType->initialise()) m_freeType.reset();
    if (palette == nullptr) return;
    switch (model.model()) {
    case zaze::ColourModel::CLUT8: m_colourAPI.reset(createColourAPI_CLUT8(*palette)); break;
    case zaze::ColourModel::ARGB4444: m_colourAPI.reset(createColourAPI_ARGB4444(*palette)); break;
    case zaze::ColourModel::ARGB8888: m_colourAPI.reset(createColourAPI_ARGB8888(*palette)); break;
    default: break;
    }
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

// ---- Fonts ----

AnyBitmapFont* Factory::createMhegFont(int fontNumber, const AnyFontCharacterFilter& filter) {
    return new (std::nothrow) MhegBitmapFont(fontNumber, filter);
}

AnyBitmapFont* Factory::createBitmapFont(int fontNumber) { return new (std::nothrow) BitmapFont(fontNumber, false); }

AnyBitmapFont* Factory::createBitmapFont(const unsigned char* data) {
    GlyphDimensions extremes;
    GlyphDimensions* records = nullptr;
    unsigned char* glyphData = nullptr;
    unsigned short count = 0;
    unsigned int* sequences = nullptr;
    bool greyscale = false;
    int recordCount = 0;
    if (!BitmapFont::decodeBitmapFont(data, extremes, &records, &glyphData, &count, &sequences, &greyscale, &recordCount))
        return nullptr;
    BitmapFont* font =
        new (std::nothrow) BitmapFont(extremes, records, glyphData, count, sequences, greyscale, true, recordCount);
    if (font == nullptr) {
        delete[] records;
        delete[] sequences;
    }
    return font;
}

AnyBitmapFont* Factory::createFreetypeFont(const unsigned char* info, const unsigned char* data, unsigned int length) {
    if (!m_freeType) return nullptr;
    return m_freeType->createFont(info, data, length);
}

AnyBitmapFont* Factory::createFreetypeFont(const unsigned char* data, unsigned long length, int width, int height,
                                           bool greyscale, bool hinting, const AnyFontCharacterFilter& filter) {
    if (!m_freeType) return nullptr;
    return m_freeType->createFont(data, length, width * 64, height * 64, greyscale, hinting, filter);
}

AnyBitmapFont* Factory::createMhegFreetypeFont(const unsigned char* data, unsigned long length, unsigned char size,
                                               unsigned outputWidth, unsigned outputHeight, bool greyscale,
                                               bool hinting, bool wide, bool useFaceMetrics,
                                               const AnyFontCharacterFilter& filter) {
    if (!m_freeType) return nullptr;
    return m_freeType->createMhegFont(data, length, size, outputWidth, outputHeight, greyscale, hinting, wide,
                                      useFaceMetrics, filter);
}

// ---- End of fonts ----

}  // namespace hal
