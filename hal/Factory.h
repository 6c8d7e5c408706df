// hal::Factory: the graphics factory of a display client, made by hal::createFactory for a screen
// size, a surface colour model and a palette interface (not owned; may be null, as for the
// subtitle renderer). It owns the colour API of its model, made only when a palette interface
// is given: without one, nothing that draws can be made. It also owns the FreeType set-up its
// FreeType fonts share (none when FreeType cannot be started: those fonts are then null).
#ifndef HAL_FACTORY_H
#define HAL_FACTORY_H

#include "hal/AnyFactory.h"
#include "hal/AnyPaletteAPI.h"
#include "hal/FreeTypeCreator.h"
#include "hal/ScreenSize.h"
#include "hal/zaze/ColourModel.h"

#include <memory>

namespace hal {

class Factory : public AnyFactory {
public:
    Factory(const ScreenSize& screen, zaze::ColourModel model, const AnyPaletteAPI* palette);

    // Null without a colour API.
    AnyRenderer* createRenderer(const char* name, AnyDrawContext& context) override;
    // A context over the OSD frame buffer through the blit, the screen's size; null without a
    // colour API.
    AnyDrawContext* createOnScreenDrawContext(AnyBlit& blit, bool pixelBlending) override;
    // A context over a new array of width x height pixels, pixel blending off; null without a
    // colour API or when the array cannot be had (a size whose byte count does not fit an int
    // included).
    AnyDrawContext* createOffScreenDrawContext(int width, int height) override;
    // A surface at (x, y) on the renderer, disabled and not yet in its z-order.
    AnySurface* createSurface(AnyRenderer& renderer, int x, int y, int width, int height) override;
    AnySurface* createVideoSurface(AnyRenderer& renderer, int x, int y, int width, int height) override;

    // ---- Fonts ----
    AnyBitmapFont* createMhegFont(int fontNumber, const AnyFontCharacterFilter& filter) override;
    AnyBitmapFont* createBitmapFont(int fontNumber) override;
    AnyBitmapFont* createBitmapFont(const unsigned char* data) override;
    // Null without a FreeType set-up, else the creator's font for the string.
    AnyBitmapFont* createFreetypeFont(const unsigned char* info, const unsigned char* data, unsigned int length) override;
    // Null without a FreeType set-up; the pixel sizes are passed on in 64ths.
    AnyBitmapFont* createFreetypeFont(const unsigned char* data, unsigned long length, int width, int height,
                                      bool greyscale, bool hinting, const AnyFontCharacterFilter& filter) override;
    // Null without a FreeType set-up; the arguments passed on unchanged.
    AnyBitmapFont* createMhegFreetypeFont(const unsigned char* data, unsigned long length, unsigned char size,
                                          unsigned outputWidth, unsigned outputHeight, bool greyscale, bool hinting,
                                          bool wide, bool useFaceMetrics, const AnyFontCharacterFilter& filter) override;
    // ---- End of fonts ----

    const AnyColourAPI* getColourAPI() const override { return m_colourAPI.get(); }

    const ScreenSize& screenSize() const { return m_screen; }
    const zaze::ColourModel& colourModel() const { return m_model; }

private:
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    ScreenSize m_screen;
    const AnyPaletteAPI* m_palette;
    std::unique_ptr<AnyColourAPI> m_colourAPI;
    zaze::ColourModel m_model;
    // Fonts: the FreeType set-up, null when it could not be started.
    std::unique_ptr<FreeTypeCreator> m_freeType;
};

// A new factory; null only when memory runs out.
Factory* createFactory(const ScreenSize& screen, zaze::ColourModel model, const AnyPaletteAPI* palette);

}  // namespace hal

#endif
