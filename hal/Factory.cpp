/*
 * Builds the colour API, PNG decoder and FreeType set-up once, then makes objects on top of them
 * with non-throwing new, so that running out of memory shows as a null pointer. Contexts,
 * renderers and decoded pictures need m_colourAPI, while fonts and surfaces do not. A picture goes
 * through createImage, where a decoder fills a MutableImage, and then, unless the caller leaves
 * that step out, through convertImage. The PNG decoder's thread can reach convertImage too, so
 * conversion is locked and the destructor stops the decoder first.
 */
#include "hal/Factory.h"

#include "hal/ARGB4444ColourAPI.h"
#include "hal/ARGB8888ColourAPI.h"
#include "hal/BilinearImageScaler.h"
#include "hal/BitmapFont.h"
#include "hal/CLUT8ColourAPI.h"
#include "hal/ColourAPIImageConverter.h"
#include "hal/DrawContext.h"
#include "hal/JpegImageDecoder.h"
#include "hal/MemoryBufferSource.h"
#include "hal/MhegBitmapFont.h"
#include "hal/MutableImage.h"
#include "hal/OffScreenPixelBuffer.h"
#include "hal/OfflineImageDecoder.h"
#include "hal/OsdPixelBuffer.h"
#include "hal/Renderer.h"
#include "hal/Surface.h"
#include "hal/VideoSurface.h"

#include <algorithm>
#include <new>

namespace hal {

Factory* createFactory(const ScreenSize& screen, zaze::ColourModel model, const AnyPaletteAPI* palette) {
    return new (std::nothrow) Factory(screen, model, palette);
}

Factory::Factory(const ScreenSize& screen, zaze::ColourModel model, const AnyPaletteAPI* palette)
    : m_screen(screen), m_palette(palette), m_model(model) {
    // ---- Images ----
    m_pngDecoder.reset(new (std::nothrow) PngImageDecoder(true));
    // Made ready here, before any picture can be decoded, because convertImage locks it from more
    // than one thread.
    m_convertMutex.initialise();
    // ---- End of images ----
    // Fonts: FreeType for every factory, with or without a palette.
    m_freeType.reset(new (std::nothrow) FreeTypeCreator);
    // A set-up that fails to start is dropped, so the null test in the FreeType font methods
    // covers both a failed allocation and a failed start.
    if (m_freeType && !m_freeType->initialise()) m_freeType.reset();
    if (palette == nullptr) return;
    // A model without a case leaves m_colourAPI null, and the factory then refuses contexts,
    // renderers and decoded pictures just as it does without a palette.
    switch (model.model()) {
    case zaze::ColourModel::CLUT8: m_colourAPI.reset(createColourAPI_CLUT8(*palette)); break;
    case zaze::ColourModel::ARGB4444: m_colourAPI.reset(createColourAPI_ARGB4444(*palette)); break;
    case zaze::ColourModel::ARGB8888: m_colourAPI.reset(createColourAPI_ARGB8888(*palette)); break;
    default: break;
    }
}

// Members are destroyed in reverse order of declaration, so without the explicit reset
// m_convertMutex would go before the decoder, whose thread may still be locking it in
// convertImage.
Factory::~Factory() {
    // The decoder's thread ends before the colour API its call-backs may convert with goes.
    m_pngDecoder.reset();
}

AnyRenderer* Factory::createRenderer(const char* name, AnyDrawContext& context) {
    // The renderer is not handed the colour API; the test keeps this method in step with the
    // context creators, which cannot work without one.
    if (!m_colourAPI) return nullptr;
    return new (std::nothrow) Renderer(m_screen, context, name);
}

AnyDrawContext* Factory::createOnScreenDrawContext(AnyBlit& blit, bool pixelBlending) {
    if (!m_colourAPI) return nullptr;
    // The smart pointer holds the buffer until a context exists that refers to it, so a failed
    // allocation of the context frees the buffer, and release() keeps it alive on success.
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
    // There are two ways to fail: the buffer object itself may be missing, or it may exist without
    // its pixel array.
    if (!buffer || !buffer->hasPixels()) return nullptr;
    // The context gets its own width and height beside the screen's size; for the on-screen
    // context the two are the same.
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
    // Any result other than 0 is a failure. The image still belongs to this method at that point,
    // so it is deleted here.
    if (decoder.decodeImage(source, *image, &requested, callback, first, second) != 0) {
        delete image;
        return nullptr;
    }
    // convertImage takes the image over and may delete it, so the pointer passed in must not be
    // used afterwards, only the one returned.
    return convert ? convertImage(image) : image;
}

AnyMutableImage* Factory::createPngImage(const unsigned char* data, unsigned int length) {
    return createPngImage(data, length, nullptr, nullptr, nullptr);
}

AnyMutableImage* Factory::createPngImage(const unsigned char* data, unsigned int length, ImageFrameCallback callback,
                                         void* first, void* second) {
    if (!m_pngDecoder) return nullptr;
    // The false leaves the picture unconverted, because its conversion has to run inside
    // settleFirstFrame below.
    AnyMutableImage* image = createImage(*m_pngDecoder, data, length, callback, first, second, false);
    if (image == nullptr) return nullptr;
    // An animation's next frame is decoded into the same image on the decoder's thread: the first
    // frame is converted before that thread may touch the image.
    return m_pngDecoder->settleFirstFrame(image, [this](AnyMutableImage* decoded) { return convertImage(decoded); });
}

void Factory::destroyPngImage(void* handle) {
    if (m_pngDecoder) m_pngDecoder->stopDecoding(handle);
}

AnyMutableImage* Factory::createJpegImage(const unsigned char* data, unsigned int length) {
    // For a 1280 x 720 screen the budget is 4 x 1280 x 720 = 3686400 pixels. Raising each side to
    // at least 1 keeps a zero side from making the budget 0 and a negative one from turning into a
    // huge unsigned number.
    JpegImageDecoder decoder(kImageScreens * (unsigned long)(std::max(m_screen.width, 1)) * (unsigned long)(std::max(m_screen.height, 1)));
    return createImage(decoder, data, length, nullptr, nullptr, nullptr, true);
}

AnyMutableImage* Factory::createOfflineImage(const unsigned char* data, unsigned int length) {
    // Tested here because the palette is read before createImage gets to its own test of the
    // colour API.
    if (m_palette == nullptr) return nullptr;
    OfflineImageDecoder decoder(m_palette->palette());
    return createImage(decoder, data, length, nullptr, nullptr, nullptr, m_model != zaze::ColourModel::CLUT8);
}

AnyMutableImage* Factory::createScaledImage(const AnyImage& image, int width, int height) {
    MutableImage* scaled = new (std::nothrow) MutableImage;
    if (scaled == nullptr) return nullptr;
    BilinearImageScaler scaler;
    // The order matters: the target must have its size and model before the scaler writes into it,
    // and the first step that fails skips the rest. Whichever it was, the partly made image is
    // deleted.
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
    // Lets a caller pass on a null image without testing it first.
    if (image == nullptr) return nullptr;
    if (!m_colourAPI) {
        delete image;
        return nullptr;
    }
    // Held to the end of the method, so both conversion attempts on one image finish before
    // another thread starts converting.
    ZidadMutexLock lock(m_convertMutex);
    ColourAPIImageConverter converter(*m_colourAPI);
    // A converter that cannot start costs the caller the image, whereas a conversion that fails
    // further down still returns it.
    if (converter.initialize() != 0) {
        delete image;
        return nullptr;
    }
    if (converter.convert(*image) == 0) return image;
    MutableImage converted;
    // The result is copied back into the same object instead of replacing it, so pointers to the
    // image held elsewhere stay valid; an animation's later frames are decoded into that object.
    if (converter.convert(*image, converted) == 0) converted.copyTo(image);
    return image;
}

// ---- End of image conversion ----

// ---- Fonts ----

AnyBitmapFont* Factory::createMhegFont(int fontNumber, const AnyFontCharacterFilter& filter) {
    return new (std::nothrow) MhegBitmapFont(fontNumber, filter);
}

AnyBitmapFont* Factory::createBitmapFont(int fontNumber) { return new (std::nothrow) BitmapFont(fontNumber, false); }

AnyBitmapFont* Factory::createBitmapFont(const unsigned char* data) {
    // Resource data compiled into the program: read as far as its own lengths say.
    return createBitmapFont(data, ~0ul);
}

AnyBitmapFont* Factory::createBitmapFont(const unsigned char* data, unsigned long length) {
    GlyphDimensions extremes;
    GlyphDimensions* records = nullptr;
    unsigned char* glyphData = nullptr;
    unsigned short count = 0;
    unsigned int* sequences = nullptr;
    bool greyscale = false;
    int recordCount = 0;
    if (!BitmapFont::decodeBitmapFont(data, length, extremes, &records, &glyphData, &count, &sequences, &greyscale,
                                      &recordCount))
        return nullptr;
    BitmapFont* font =
        new (std::nothrow) BitmapFont(extremes, records, glyphData, count, sequences, greyscale, true, recordCount);
    // With no font to take over the decoded record and sequence arrays, they are freed here.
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
    // FreeTypeFont sets 72 dots per inch, where one point is one pixel, so a width of 20 pixels is
    // passed as 20 x 64 = 1280.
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
