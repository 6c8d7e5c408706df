// The images and fonts target: a picture or font file through the graphics layer's factory (the
// first byte chooses): PNG (and animated PNG, its frames decoded while it runs), JPEG, "EF" bitmap
// fonts and FreeType faces, every glyph of a text of every kind of character asked for and its
// bitmap read.
#include "tests/fuzz/FuzzTargets.h"

#include "hal/AllCharacterFilter.h"
#include "hal/Factory.h"
#include "tests/support/TestPaletteAPI.h"

#include <memory>

namespace {

struct Screen {
    TestPaletteAPI palette;
    std::unique_ptr<hal::Factory> factory;
    Screen() {
        std::vector<zaze::Colour> colours = TestPaletteAPI::standardPalette({zaze::Colour(128, 0, 0, 0)});
        palette.setPalette(colours.data(), unsigned(colours.size()));
        factory.reset(hal::createFactory(hal::ScreenSize(1280, 720), zaze::ColourModel::ARGB8888, &palette));
    }
};

unsigned readImage(const hal::AnyMutableImage* image) {
    if (image == nullptr || !image->isValid()) return 0;
    unsigned h = unsigned(image->width()) * 31 + unsigned(image->height());
    for (int y = 0; y < image->height(); y += 7) {
        const unsigned char* row = image->getPixels(0, y);
        for (int x = 0; row != nullptr && x < image->rowlen(); x += 5) h = h * 31 + row[x];
    }
    return h;
}

// The bytes of a glyph's bitmap as the font hands it out: rows of pitch bytes, or without a
// pitch a coverage byte (greyscale) or a bit a pixel with the rows run on.
unsigned readGlyph(const hal::AnyBitmapFont& font, const hal::GlyphData& glyph) {
    long width = glyph.dimensions.right - glyph.dimensions.left, height = glyph.dimensions.bottom - glyph.dimensions.top;
    if (glyph.bitmap == nullptr || width <= 0 || height <= 0) return 0;
    long bytes = glyph.pitch != 0 ? (glyph.pitch < 0 ? -glyph.pitch : glyph.pitch) * height
                                  : (font.isGreyScale() ? width * height : (width * height + 7) / 8);
    unsigned h = 0;
    for (long i = 0; i < bytes; ++i) h = h * 31 + glyph.bitmap[i];
    return h;
}

unsigned readFont(const hal::AnyBitmapFont* font) {
    if (font == nullptr) return 0;
    unsigned h = unsigned(font->getHeightInPixels());
    static const unsigned short codes[] = {0, 31, 32, 'A', 'g', 126, 127, 128, 200, 255, 256, 0x20AC, 0xFFFD, 0xFFFF};
    for (unsigned short code : codes) {
        hal::GlyphData glyph;
        if (font->getGlyphDataForChar(glyph, code, nullptr)) {
            h = h * 31 + readGlyph(*font, glyph);
            font->releaseGlyphData(glyph);
        }
        h = h * 31 + unsigned(font->getCharacterWidth(code)) + unsigned(font->getGlyphAdvanceWithKerning(code, &codes[3], nullptr));
    }
    unsigned short code = 0;
    const unsigned char text[] = "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";
    for (int at = 0; at < int(sizeof text) - 1; ++at) h += font->getPrintableCharacterFromUTF8(code, text + at, int(sizeof text) - 1 - at) ? code : 0;
    return h;
}

void frameDecoded(hal::AnyMutableImage*, void*, void*) {}

}  // namespace

unsigned fuzzGraphics(const uint8_t* data, size_t size) {
    static Screen screen;
    if (size < 1 || !screen.factory) return 0;
    const unsigned char* bytes = data + 1;
    unsigned length = unsigned(size - 1);
    unsigned h = 0;
    switch (data[0] % 5) {
    case 0: {
        std::unique_ptr<hal::AnyMutableImage> image(screen.factory->createPngImage(bytes, length));
        h = readImage(image.get());
        break;
    }
    case 1: {
        // An animation runs on the decoder's thread until stopped by its handle.
        static int handle;
        std::unique_ptr<hal::AnyMutableImage> image(screen.factory->createPngImage(bytes, length, frameDecoded, &handle, nullptr));
        screen.factory->destroyPngImage(&handle);
        h = readImage(image.get());
        break;
    }
    case 2: {
        std::unique_ptr<hal::AnyMutableImage> image(screen.factory->createJpegImage(bytes, length));
        h = readImage(image.get());
        break;
    }
    case 3: {
        std::unique_ptr<hal::AnyBitmapFont> font(screen.factory->createBitmapFont(bytes, length));
        h = readFont(font.get());
        break;
    }
    default: {
        std::unique_ptr<hal::AnyBitmapFont> font(
            screen.factory->createFreetypeFont(bytes, length, 20, 24, true, true, hal::AllCharacterFilter::instance()));
        h = readFont(font.get());
        break;
    }
    }
    return h;
}
