// hal::AnyFactory: the graphics factory of one display client: the maker of its renderer, draw
// contexts and surfaces, and the owner of the colour API of its colour model. Whatever it creates
// belongs to the caller and stays valid only while the factory exists. (Fonts come with the text
// part of the graphics layer.)
#ifndef HAL_ANYFACTORY_H
#define HAL_ANYFACTORY_H

#include "hal/AnyBlit.h"
#include "hal/AnyColourAPI.h"
#include "hal/AnyDrawContext.h"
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

    virtual const AnyColourAPI* getColourAPI() const = 0;

    // ---- Image conversion ----
    // The image in the factory's colour model (the same object), or null (the image deleted).
    virtual AnyMutableImage* convertImage(AnyMutableImage* image) = 0;
    // ---- End of image conversion ----
    virtual ~AnyFactory() {}
};

}  // namespace hal

#endif
