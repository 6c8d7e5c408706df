// hal::FreeTypeCreator: the FreeType set-up of a graphics factory: a FreeType library whose
// allocations go through the quolt_ft_ hooks (hal/FreeTypeMemory.h), its cache manager, whose face
// requester opens each font's face from the font's bytes (the font is its own face identifier),
// and the character-map and image caches all its fonts share. It must outlive its fonts. Fonts
// and caches are not locked: their users keep calls from overlapping.
#ifndef HAL_FREETYPECREATOR_H
#define HAL_FREETYPECREATOR_H

#include "hal/AnyFontCharacterFilter.h"
#include "hal/FreeTypeFont.h"
#include "hal/MhegFreeTypeFont.h"

namespace hal {

class FreeTypeCreator {
public:
    FreeTypeCreator();
    // Closes the cache manager and the library when initialised.
    ~FreeTypeCreator();

    // Makes the memory record, the library with the default modules, the cache manager (FreeType's
    // default limits) and the two caches; false, everything undone, when any step fails.
    bool initialise();
    bool isInitialised() const { return m_initialised; }

    // A font over the bytes (which must outlive it), character width and height in 26.6; null when
    // not initialised or when the font cannot be initialised.
    FreeTypeFont* createFont(const unsigned char* bytes, unsigned long length, int charWidth, int charHeight,
                             bool greyscale, bool hinting, const AnyFontCharacterFilter& filter);
    // A font for a font information string (hal/FreeTypeFontInfo.h): width size x 2880 / 56, height
    // size x 64, its flags as greyscale and hinting, every character allowed; null for an invalid
    // string.
    FreeTypeFont* createFont(const unsigned char* info, const unsigned char* bytes, unsigned int length);
    // An MHEG font of the size in pixels for the output size.
    MhegFreeTypeFont* createMhegFont(const unsigned char* bytes, unsigned long length, unsigned char size,
                                     unsigned outputWidth, unsigned outputHeight, bool greyscale, bool hinting, bool wide,
                                     bool useFaceMetrics, const AnyFontCharacterFilter& filter);

private:
    FreeTypeCreator(const FreeTypeCreator&) = delete;
    FreeTypeCreator& operator=(const FreeTypeCreator&) = delete;

    static FT_Error requestFace(FTC_FaceID faceId, FT_Library library, FT_Pointer requestData, FT_Face* face);
    void undo();
    template <typename Font>
    Font* initialised(Font* font);

    FT_Memory m_memory;
    FT_Library m_library;
    FTC_Manager m_manager;
    FTC_CMapCache m_cmapCache;
    FTC_ImageCache m_imageCache;
    bool m_initialised;
};

}  // namespace hal

#endif
