/*
 * Brings FreeType up in stages, memory record, library, manager, then caches, and takes it down in
 * reverse through undo(), which serves both the destructor and a failed initialise(). The font
 * makers refuse to work until m_initialised is set, and each new font is initialised before it is
 * handed out.
 */
#include "hal/FreeTypeCreator.h"

#include "hal/AllCharacterFilter.h"
#include "hal/FreeTypeFontInfo.h"
#include "hal/FreeTypeMemory.h"

#include FT_MODULE_H

#include <new>

namespace hal {

FreeTypeCreator::FreeTypeCreator()
    : m_memory(nullptr), m_library(nullptr), m_manager(nullptr), m_cmapCache(nullptr), m_imageCache(nullptr),
      m_initialised(false) {}

FreeTypeCreator::~FreeTypeCreator() { undo(); }

// Works from any stage of a partial set-up, since each pointer is null until its step has
// succeeded. Clearing them all makes a second call harmless and lets initialise() be tried again.
void FreeTypeCreator::undo() {
    // The manager's caches go with it.
    if (m_manager != nullptr) FTC_Manager_Done(m_manager);
    if (m_library != nullptr) FT_Done_Library(m_library);
    // Must come after the library is closed, because FT_Done_Library still frees its blocks
    // through this record.
    delete m_memory;
    m_memory = nullptr;
    m_library = nullptr;
    m_manager = nullptr;
    m_cmapCache = nullptr;
    m_imageCache = nullptr;
    m_initialised = false;
}

bool FreeTypeCreator::initialise() {
    if (m_initialised) return true;
    m_memory = new (std::nothrow) FT_MemoryRec_;
    if (m_memory == nullptr) return false;
    m_memory->user = nullptr;
    m_memory->alloc = quolt_ft_alloc;
    m_memory->free = quolt_ft_free;
    m_memory->realloc = quolt_ft_realloc;
    if (FT_New_Library(m_memory, &m_library) != 0) {
        m_library = nullptr;
        undo();
        return false;
    }
    // FT_New_Library registers no modules, unlike FT_Init_FreeType; without this call there would
    // be no driver to open a font with.
    FT_Add_Default_Modules(m_library);
    if (FTC_Manager_New(m_library, 0, 0, 0, requestFace, this, &m_manager) != 0) {
        m_manager = nullptr;
        undo();
        return false;
    }
    if (FTC_CMapCache_New(m_manager, &m_cmapCache) != 0 || FTC_ImageCache_New(m_manager, &m_imageCache) != 0) {
        undo();
        return false;
    }
    m_initialised = true;
    return true;
}

FT_Error FreeTypeCreator::requestFace(FTC_FaceID faceId, FT_Library library, FT_Pointer, FT_Face* face) {
    // The manager calls back with the font's own address, so the font must not move or go while
    // the manager still knows it; ~FreeTypeFont removes the identifier.
    const FreeTypeFont* font = static_cast<const FreeTypeFont*>(faceId);
    return FT_New_Memory_Face(library, font->fontBytes(), FT_Long(font->fontLength()), 0, face);
}

template <typename Font>
Font* FreeTypeCreator::initialised(Font* font) {
    // A constructor cannot report failure, so the second step does, for instance when a face has
    // no Unicode character map. A null font passes straight through.
    if (font != nullptr && !font->initialise()) {
        delete font;
        return nullptr;
    }
    return font;
}

FreeTypeFont* FreeTypeCreator::createFont(const unsigned char* bytes, unsigned long length, int charWidth,
                                          int charHeight, bool greyscale, bool hinting,
                                          const AnyFontCharacterFilter& filter) {
    if (!m_initialised || bytes == nullptr || length == 0 || charWidth <= 0 || charHeight <= 0) return nullptr;
    return initialised(new (std::nothrow) FreeTypeFont(m_manager, m_cmapCache, m_imageCache, bytes, length, charWidth,
                                                       charHeight, greyscale, hinting, filter));
}

FreeTypeFont* FreeTypeCreator::createFont(const unsigned char* info, const unsigned char* bytes, unsigned int length) {
    int size = 0;
    bool greyscale = false, hinting = false;
    if (!decodeFreeTypeFontInfoString(info, size, greyscale, hinting)) return nullptr;
    // Multiplying first keeps the precision: size 28 gives 28 x 2880 / 56 = 1440, or 22.5 pixels,
    // by 1792, or 28 pixels, while 2880 / 56 alone would be cut to 51.
    return createFont(bytes, length, size * 2880 / 56, size * 64, greyscale, hinting, AllCharacterFilter::instance());
}

MhegFreeTypeFont* FreeTypeCreator::createMhegFont(const unsigned char* bytes, unsigned long length, unsigned char size,
                                                  unsigned outputWidth, unsigned outputHeight, bool greyscale,
                                                  bool hinting, bool wide, bool useFaceMetrics,
                                                  const AnyFontCharacterFilter& filter) {
    if (!m_initialised || bytes == nullptr || length == 0 || size == 0 || outputHeight == 0) return nullptr;
    return initialised(new (std::nothrow) MhegFreeTypeFont(m_manager, m_cmapCache, m_imageCache, bytes, length, size,
                                                           outputWidth, outputHeight, greyscale, hinting, wide,
                                                           useFaceMetrics, filter));
}

}  // namespace hal
