#include "hal/Factory.h"

#include "hal/ARGB4444ColourAPI.h"
#include "hal/ARGB8888ColourAPI.h"
#include "hal/CLUT8ColourAPI.h"
#include "hal/DrawContext.h"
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

}  // namespace hal
