// The engine's scalable fonts, drawn by FreeType through the graphics layer's MHEG font:
// - FreetypeFontFactory makes hal MHEG FreeType fonts of one font file for an output (it owns its
//   character filter; AllPassFontCharacterFilter stands in for none);
// - FontStorage keeps up to 20 rendered variants of one font (a variant matches on size and first
//   flag), DynamicFont one font file with its variants (the data is not copied);
// - DynamicFreetypeFontProvider, the engine's font provider: ten slots, the built-in font in slot
//   0 rendered through the profile's factory (and its character filter), downloaded fonts through
//   its own all-pass factory; sizes snap down to the profile's list.
// The built-in font "rec://font/uk1" is a TrueType face embedded when the program is built
// (mhegBuiltInFont*). Engine threads only; no lock.
#ifndef MHEG_HOST_MHEGFONTS_H
#define MHEG_HOST_MHEGFONTS_H

#include "hal/AnyFontCharacterFilter.h"
#include "mheg/host/AnyMhegFontProvider.h"

#include <memory>
#include <string>

struct FontAttributes {
    int size = 0;
    unsigned char firstFlag = 0;
    unsigned char secondFlag = 0;
};

class AllPassFontCharacterFilter : public hal::AnyFontCharacterFilter {
public:
    bool isCharacterAllowed(unsigned) const override { return true; }
};

class AnyFontFactory {
public:
    virtual ~AnyFontFactory() {}
    virtual bool initialise(hal::AnyFactory* factory, unsigned width, unsigned height, bool trueColour) = 0;
    virtual hal::AnyBitmapFont* createFont(const unsigned char* data, unsigned length, const FontAttributes& attributes) = 0;
};

class FreetypeFontFactory : public AnyFontFactory {
public:
    // Owns the filter (null allowed).
    explicit FreetypeFontFactory(hal::AnyFontCharacterFilter* filter) : m_filter(filter) {}
    ~FreetypeFontFactory() override { delete m_filter; }

    bool initialise(hal::AnyFactory* factory, unsigned width, unsigned height, bool trueColour) override;
    // Null when not initialised or for a size of 256 or more.
    hal::AnyBitmapFont* createFont(const unsigned char* data, unsigned length, const FontAttributes& attributes) override;

    static AllPassFontCharacterFilter s_null_filter;

private:
    FreetypeFontFactory(const FreetypeFontFactory&) = delete;
    FreetypeFontFactory& operator=(const FreetypeFontFactory&) = delete;

    hal::AnyFactory* m_factory = nullptr;
    hal::AnyFontCharacterFilter* m_filter;
    unsigned m_width = 0, m_height = 0;
    bool m_trueColour = false;
};

class FontStorage {
public:
    enum { kEntries = 20 };
    ~FontStorage();
    hal::AnyBitmapFont* find(const FontAttributes& attributes) const;
    // False when full (the font is not taken).
    bool add(const FontAttributes& attributes, hal::AnyBitmapFont* font);
    bool remove(const FontAttributes& attributes);
    bool remove(unsigned index);
    unsigned size() const;

private:
    struct Entry {
        FontAttributes attributes;
        hal::AnyBitmapFont* font = nullptr;
    };
    Entry m_entries[kEntries];
};

class DynamicFont {
public:
    DynamicFont(AnyFontFactory& factory, const unsigned char* data, unsigned length) : m_factory(factory), m_data(data), m_length(length) {}
    // The cached variant, or a new one; null when rendering fails or 20 variants are cached.
    hal::AnyBitmapFont* getFont(const FontAttributes& attributes);
    unsigned variants() const { return m_storage.size(); }

private:
    AnyFontFactory& m_factory;
    const unsigned char* m_data;
    unsigned m_length;
    FontStorage m_storage;
};

class DynamicFreetypeFontProvider : public AnyMhegFontProvider {
public:
    enum { kSlots = 10, kSizes = 16 };

    // The built-in font takes slot 0, rendered through the profile's factory (owned).
    DynamicFreetypeFontProvider(const char* name, const unsigned char* data, unsigned length, AnyFontFactory* factory);
    ~DynamicFreetypeFontProvider() override;

    bool initialise(hal::AnyFactory* factory, unsigned width, unsigned height, bool trueColour) override;
    hal::AnyBitmapFont* getFont(int index, int size, unsigned char firstFlag, unsigned char secondFlag) override;
    int addFont(const char* name, const unsigned char* data, unsigned length) override;
    int getFontIndex(const char* name) const override;
    bool replaceFont(int index, const char* name, const unsigned char* data, unsigned length) override;
    bool removeFont(int index) override;
    void setFontSizes(unsigned count, const int* sizes) override;
    std::vector<int> fontSizes() const override;
    bool hasFont() const override { return m_slots[0] != nullptr; }
    static bool isIndexValid(int index) { return index >= 0 && index < kSlots; }
    int findFreeSlot() const;
    // The size a request renders at.
    int snapSize(int size) const;
    DynamicFont* slot(int index) const { return isIndexValid(index) ? m_slots[index] : nullptr; }

private:
    DynamicFreetypeFontProvider(const DynamicFreetypeFontProvider&) = delete;
    DynamicFreetypeFontProvider& operator=(const DynamicFreetypeFontProvider&) = delete;
    AnyFontFactory* chosenFactory() const { return m_ownFactory != nullptr ? m_ownFactory : m_profileFactory; }

    AnyFontFactory* m_ownFactory = nullptr;
    AnyFontFactory* m_profileFactory;
    DynamicFont* m_slots[kSlots] = {};
    std::string m_names[kSlots];
    int m_sizes[kSizes] = {};
    unsigned m_sizeCount = 0;
};

// The built-in font's file, embedded at build time: Tiresias (fonts-tiresias) where the build
// machine had it, else DejaVu Sans (fonts-dejavu-core).
const unsigned char* mhegBuiltInFontData();
unsigned mhegBuiltInFontLength();
const char* mhegBuiltInFontFace();

#endif
