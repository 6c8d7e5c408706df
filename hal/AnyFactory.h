// hal::AnyFactory: the graphics factory of one display client: the maker of its renderer, draw
// contexts and surfaces, and the owner of the colour API of its colour model. Whatever it creates
// belongs to the caller and stays valid only while the factory exists.
#ifndef HAL_ANYFACTORY_H
#define HAL_ANYFACTORY_H

#include "hal/AnyBitmapFont.h"
#include "hal/AnyBlit.h"
#include "hal/AnyColourAPI.h"
#include "hal/AnyDrawContext.h"
#include "hal/AnyFontCharacterFilter.h"
#include "hal/AnyImageDecoder.h"
#include "hal/AnyMutableImage.h"
#include "hal/AnyRenderer.h"
#include "hal/AnySurface.h"

namespace hal {

class AnyFactory {
public:
    virtual AnyRenderer* createRenderer(const char* name, AnyDrawContext& context) = 0;
    virtual AnyDrawContext* createOnScreenDrawContext(AnyBlit& blit, bool pixelBlending) = 0;
    virtual AnyDrawContext* createOffScreenDrawContext(int width, int height) = 0;
    virtual AnySurface* createSurface(AnyRenderer& renderer, int x, int y, int width, int height) = 0;
    virtual AnySurface* createVideoSurface(AnyRenderer& renderer, int x, int y, int width, int height) = 0;

    // ---- Images: decoded in the factory's colour model, or null ----
    virtual AnyMutableImage* createPngImage(const unsigned char* data, unsigned int length) = 0;
    // An animated PNG calls the call-back, with the image and the two user words, for each later
    // frame; destroyPngImage(first user word) stops it before the image is deleted.
    virtual AnyMutableImage* createPngImage(const unsigned char* data, unsigned int length, ImageFrameCallback callback,
                                            void* first, void* second) = 0;
    virtual void destroyPngImage(void* handle) = 0;
    virtual bool isJpegSupported() = 0;
    virtual AnyMutableImage* createJpegImage(const unsigned char* data, unsigned int length) = 0;
    virtual AnyMutableImage* createGifImage(const unsigned char* data, unsigned int length, ImageFrameCallback callback,
                                            void* first, void* second) = 0;
    virtual void destroyGifImage(void* handle) = 0;
    virtual AnyMutableImage* createOfflineImage(const unsigned char* data, unsigned int length) = 0;
    virtual AnyMutableImage* createScaledImage(const AnyImage& image, int width, int height) = 0;
    // ---- End of images ----
    // ---- Fonts ----
    // The built-in font of the font number for MHEG text, showing what the filter allows.
    virtual AnyBitmapFont* createMhegFont(int fontNumber, const AnyFontCharacterFilter& filter) = 0;
    // The built-in font of the font number.
    virtual AnyBitmapFont* createBitmapFont(int fontNumber) = 0;
    // A font over "EF" bitmap font data of the program's own resources, whose length they do not
    // give (the data must outlive it); null when the data is not valid.
    virtual AnyBitmapFont* createBitmapFont(const unsigned char* data) = 0;
    // A font over length bytes of "EF" data from outside (which must outlive it); null when the
    // data is not valid or ends before a part it announces.
    virtual AnyBitmapFont* createBitmapFont(const unsigned char* data, unsigned long length) = 0;
    // A FreeType font for a font information string over the font file (which must outlive it).
    virtual AnyBitmapFont* createFreetypeFont(const unsigned char* info, const unsigned char* data,
                                              unsigned int length) = 0;
    // A FreeType font of the width and height in pixels.
    virtual AnyBitmapFont* createFreetypeFont(const unsigned char* data, unsigned long length, int width, int height,
                                              bool greyscale, bool hinting, const AnyFontCharacterFilter& filter) = 0;
    // An MHEG FreeType font of the size in pixels for an output of the width and height.
    virtual AnyBitmapFont* createMhegFreetypeFont(const unsigned char* data, unsigned long length, unsigned char size,
                                                  unsigned outputWidth, unsigned outputHeight, bool greyscale,
                                                  bool hinting, bool wide, bool useFaceMetrics,
                                                  const AnyFontCharacterFilter& filter) = 0;
    // ---- End of fonts ----

    virtual const AnyColourAPI* getColourAPI() const = 0;

    // ---- Image conversion ----
    // The image in the factory's colour model (the same object), or null (the image deleted).
    virtual AnyMutableImage* convertImage(AnyMutableImage* image) = 0;
    // ---- End of image conversion ----
    virtual ~AnyFactory() {}
};

}  // namespace hal

#endif
