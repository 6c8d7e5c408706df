// AnyMhegFontProvider: the engine's fonts: numbered slots (the built-in font "rec://font/uk1" in
// slot 0, fonts an application downloads after it), each giving bitmap fonts of the graphics
// layer for a size and two style flags, the size snapped to the profile's list of sizes.
#ifndef MHEG_HOST_ANYMHEGFONTPROVIDER_H
#define MHEG_HOST_ANYMHEGFONTPROVIDER_H

#include <vector>

namespace hal {
class AnyBitmapFont;
class AnyFactory;
}  // namespace hal

class AnyMhegFontProvider {
public:
    virtual ~AnyMhegFontProvider() {}
    virtual bool initialise(hal::AnyFactory* factory, unsigned width, unsigned height, bool trueColour) = 0;
    // Null for an empty or unknown slot, or when the font cannot be rendered.
    virtual hal::AnyBitmapFont* getFont(int index, int size, unsigned char firstFlag, unsigned char secondFlag) = 0;
    // The slot taken, or -1.
    virtual int addFont(const char* name, const unsigned char* data, unsigned length) = 0;
    virtual int getFontIndex(const char* name) const = 0;
    virtual bool replaceFont(int index, const char* name, const unsigned char* data, unsigned length) = 0;
    virtual bool removeFont(int index) = 0;
    // At most 16 sizes in ascending order.
    virtual void setFontSizes(unsigned count, const int* sizes) = 0;
    virtual std::vector<int> fontSizes() const = 0;
    virtual const char* builtInFontName() const { return "rec://font/uk1"; }
    // True when slot 0 holds a font.
    virtual bool hasFont() const = 0;
};

#endif
