// hal::Factory: the graphics factory of a display client, made by hal::createFactory for a screen
// size, a surface colour model and a palette interface (not owned; may be null, as for the
// subtitle renderer). It owns the colour API of its model, made only when a palette interface
// is given: without one, nothing that draws can be made. It also owns the FreeType set-up its
// FreeType fonts share (none when FreeType cannot be started: those fonts are then null), the PNG
// decoder, whose thread runs the animations of its pictures, and the mutex under which images
// are converted.
#ifndef HAL_FACTORY_H
#define HAL_FACTORY_H

#include "hal/AnyFactory.h"
#include "hal/AnyPaletteAPI.h"
#include "hal/FreeTypeCreator.h"
#include "hal/PngImageDecoder.h"
#include "hal/ScreenSize.h"
#include "hal/zaze/ColourModel.h"
#include "utilities/ZidadMutex.h"

#include <memory>

namespace hal {

class Factory : public AnyFactory {
public:
    Factory(const ScreenSize& screen, zaze::ColourModel model, const AnyPaletteAPI* palette);
    ~Factory() override;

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

    // ---- Images ----
    // Every image creator gives null without a colour API, or when the picture does not decode.
    // PNG through the factory's decoder, converted to the factory's colour model.
    AnyMutableImage* createPngImage(const unsigned char* data, unsigned int length) override;
    AnyMutableImage* createPngImage(const unsigned char* data, unsigned int length, ImageFrameCallback callback,
                                    void* first, void* second) override;
    // Stops the animations whose first user word is the handle.
    void destroyPngImage(void* handle) override;
    bool isJpegSupported() override { return true; }
    // The most pixels a JPEG picture may decode to, in screens of the factory's size.
    static const unsigned long kImageScreens = 4;
    // Through a JPEG decoder made for the call (its budget kImageScreens screens), converted to
    // the factory's colour model.
    AnyMutableImage* createJpegImage(const unsigned char* data, unsigned int length) override;
    // GIF is not decoded: null, and nothing to destroy.
    AnyMutableImage* createGifImage(const unsigned char*, unsigned int, ImageFrameCallback, void*, void*) override {
        return nullptr;
    }
    void destroyGifImage(void*) override {}
    // Against the palette interface's current palette (which the image borrows); converted unless
    // the factory is CLUT8.
    AnyMutableImage* createOfflineImage(const unsigned char* data, unsigned int length) override;
    // A width x height copy of an ARGB image by the bilinear scaler, with the source's resolution,
    // model and transparency; null when it cannot be made.
    AnyMutableImage* createScaledImage(const AnyImage& image, int width, int height) override;
    // The animations the PNG decoder keeps running.
    unsigned runningPngAnimations() const { return m_pngDecoder ? m_pngDecoder->runningAnimations() : 0; }
    // ---- End of images ----

    // ---- Fonts ----
    AnyBitmapFont* createMhegFont(int fontNumber, const AnyFontCharacterFilter& filter) override;
    AnyBitmapFont* createBitmapFont(int fontNumber) override;
    AnyBitmapFont* createBitmapFont(const unsigned char* data) override;
    AnyBitmapFont* createBitmapFont(const unsigned char* data, unsigned long length) override;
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

    // ---- Image conversion ----
    // Under the factory's mutex (the PNG decoder's thread reaches it through frame call-backs): an
    // image in the factory's model (a CLUT8 one remapped to the factory's palette in place) is
    // returned as it is; another is converted through a temporary image and moved back into it.
    // When the conversion fails the image comes back unconverted (and draws nothing); without a
    // colour API it is deleted and null returned.
    AnyMutableImage* convertImage(AnyMutableImage* image) override;
    // ---- End of image conversion ----

    const ScreenSize& screenSize() const { return m_screen; }
    const zaze::ColourModel& colourModel() const { return m_model; }

private:
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    ScreenSize m_screen;
    const AnyPaletteAPI* m_palette;
    std::unique_ptr<AnyColourAPI> m_colourAPI;
    zaze::ColourModel m_model;

    // ---- Images ----
    // Decodes through the decoder into a new image (deleted on failure), then converts when asked.
    AnyMutableImage* createImage(AnyImageDecoder& decoder, const unsigned char* data, unsigned int length,
                                 ImageFrameCallback callback, void* first, void* second, bool convert);

    std::unique_ptr<PngImageDecoder> m_pngDecoder;
    ZidadMutex m_convertMutex;
    // ---- End of images ----

    // Fonts: the FreeType set-up, null when it could not be started.
    std::unique_ptr<FreeTypeCreator> m_freeType;
};

// A new factory; null only when memory runs out.
Factory* createFactory(const ScreenSize& screen, zaze::ColourModel model, const AnyPaletteAPI* palette);

}  // namespace hal

#endif
