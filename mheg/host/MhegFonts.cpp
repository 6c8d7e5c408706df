/*
 * Renders scalable fonts on demand and keeps the results per font file. A request to the provider
 * picks a slot, snaps the size to the configured list and asks the slot's DynamicFont, which looks
 * in its FontStorage before it has its factory render a new variant. The storage owns the rendered
 * fonts, so callers get borrowed pointers that last until the slot is removed or replaced. The
 * provider needs initialise() before rendering, since a factory without a hal factory makes no
 * fonts.
 */
#include "mheg/host/MhegFonts.h"

#include "hal/AnyBitmapFont.h"
#include "hal/AnyFactory.h"
#include "utilities/QuoltTracer.h"

#include <cstring>
#include <new>

static QuoltTracer s_tracer("DynamicFreetypeFontProvider", false);

AllPassFontCharacterFilter FreetypeFontFactory::s_null_filter;

bool FreetypeFontFactory::initialise(hal::AnyFactory* factory, unsigned width, unsigned height, bool trueColour) {
    m_factory = factory;
    m_width = width;
    m_height = height;
    m_trueColour = trueColour;
    return true;
}

hal::AnyBitmapFont* FreetypeFontFactory::createFont(const unsigned char* data, unsigned length, const FontAttributes& attributes) {
    // The size is narrowed to an unsigned char below, so only 1 to 255 can pass; 256 would wrap to
    // 0.
    if (m_factory == nullptr || attributes.size >= 256 || attributes.size <= 0 || data == nullptr || length == 0) return nullptr;
    // The filter goes on by reference, so the fallback is a static object rather than a temporary.
    const hal::AnyFontCharacterFilter& filter = m_filter != nullptr ? *m_filter : s_null_filter;
    return m_factory->createMhegFreetypeFont(data, length, static_cast<unsigned char>(attributes.size), m_width, m_height, m_trueColour,
                                             !m_trueColour, attributes.firstFlag != 0, attributes.secondFlag != 0, filter);
}

FontStorage::~FontStorage() {
    for (Entry& entry : m_entries) delete entry.font;
}

// The second flag takes no part in the match: a request that differs only there gets the variant
// rendered first.
hal::AnyBitmapFont* FontStorage::find(const FontAttributes& attributes) const {
    for (const Entry& entry : m_entries)
        if (entry.font != nullptr && entry.attributes.size == attributes.size && entry.attributes.firstFlag == attributes.firstFlag)
            return entry.font;
    return nullptr;
}

// Takes the first free entry and does not look for a duplicate; getFont() calls find() beforehand.
// On false the caller still owns the font.
bool FontStorage::add(const FontAttributes& attributes, hal::AnyBitmapFont* font) {
    for (Entry& entry : m_entries) {
        if (entry.font == nullptr) {
            entry.attributes = attributes;
            entry.font = font;
            return true;
        }
    }
    return false;
}

bool FontStorage::remove(const FontAttributes& attributes) {
    for (unsigned i = 0; i < kEntries; ++i) {
        const Entry& entry = m_entries[i];
        if (entry.font != nullptr && entry.attributes.size == attributes.size && entry.attributes.firstFlag == attributes.firstFlag)
            return remove(i);
    }
    return false;
}

bool FontStorage::remove(unsigned index) {
    if (index >= kEntries || m_entries[index].font == nullptr) return false;
    delete m_entries[index].font;
    // A fresh Entry has a null font, which is what marks the place as free for add().
    m_entries[index] = Entry();
    return true;
}

unsigned FontStorage::size() const {
    unsigned count = 0;
    for (const Entry& entry : m_entries) count += entry.font != nullptr ? 1 : 0;
    return count;
}

hal::AnyBitmapFont* DynamicFont::getFont(const FontAttributes& attributes) {
    if (hal::AnyBitmapFont* cached = m_storage.find(attributes)) return cached;
    hal::AnyBitmapFont* font = m_factory.createFont(m_data, m_length, attributes);
    if (font == nullptr) return nullptr;
    // With 20 variants held nothing is evicted: the new font is deleted, because nobody would own
    // it, and the request fails, while variants already held are still served.
    if (!m_storage.add(attributes, font)) {
        delete font;
        return nullptr;
    }
    return font;
}

// addFont() runs here while m_ownFactory is still null, so chosenFactory() gives the profile's
// factory and the font lands in slot 0. With a null factory slot 0 stays empty. The font data is
// only pointed to and must outlive the slot.
DynamicFreetypeFontProvider::DynamicFreetypeFontProvider(const char* name, const unsigned char* data, unsigned length, AnyFontFactory* factory)
    : m_profileFactory(factory) {
    addFont(name, data, length);
}

DynamicFreetypeFontProvider::~DynamicFreetypeFontProvider() {
    // The fonts go before the factories, since each DynamicFont holds a reference to the factory
    // it was made with.
    for (int i = 0; i < kSlots; ++i) removeFont(i);
    delete m_profileFactory;
    delete m_ownFactory;
}

bool DynamicFreetypeFontProvider::initialise(hal::AnyFactory* factory, unsigned width, unsigned height, bool trueColour) {
    // Once this factory exists, chosenFactory() prefers it, so fonts added later use it while the
    // font from the constructor keeps the profile's. Later calls set up the same object again,
    // which keeps those references valid.
    if (m_ownFactory == nullptr) {
        m_ownFactory = new (std::nothrow) FreetypeFontFactory(nullptr);
        if (m_ownFactory == nullptr) return false;
    }
    m_ownFactory->initialise(factory, width, height, trueColour);
    if (m_slots[0] != nullptr && m_profileFactory != nullptr) return m_profileFactory->initialise(factory, width, height, trueColour);
    return true;
}

// Expects m_sizes in ascending order. With 18, 24 and 36, a request for 30 is not below 24 but is
// below 36 and gives 24; 12 is raised to 18, and 40 gives 36. Without a list the size is used as
// asked.
int DynamicFreetypeFontProvider::snapSize(int size) const {
    unsigned n = m_sizeCount;
    if (n == 0) return size;
    if (size <= m_sizes[0]) return m_sizes[0];
    for (unsigned i = 0; i + 1 < n; ++i) {
        if (size == m_sizes[i + 1]) return size;
        if (size < m_sizes[i + 1]) return m_sizes[i];
    }
    return m_sizes[n - 1];
}

hal::AnyBitmapFont* DynamicFreetypeFontProvider::getFont(int index, int size, unsigned char firstFlag, unsigned char secondFlag) {
    DynamicFont* font = slot(index);
    if (font == nullptr) return nullptr;
    FontAttributes attributes;
    attributes.size = snapSize(size);
    attributes.firstFlag = firstFlag;
    attributes.secondFlag = secondFlag;
    hal::AnyBitmapFont* rendered = font->getFont(attributes);
    if (rendered == nullptr) trace_output(&s_tracer, 2, 1, 0, trace_string("slot %d size %d not rendered\n", index, attributes.size));
    return rendered;
}

int DynamicFreetypeFontProvider::findFreeSlot() const {
    for (int i = 0; i < kSlots; ++i)
        if (m_slots[i] == nullptr) return i;
    return -1;
}

int DynamicFreetypeFontProvider::addFont(const char* name, const unsigned char* data, unsigned length) {
    if (chosenFactory() == nullptr) return -1;
    int index = findFreeSlot();
    if (index < 0) return -1;
    return replaceFont(index, name, data, length) ? index : -1;
}

bool DynamicFreetypeFontProvider::replaceFont(int index, const char* name, const unsigned char* data, unsigned length) {
    AnyFontFactory* factory = chosenFactory();
    if (factory == nullptr || !isIndexValid(index) || data == nullptr || length == 0) return false;
    // The new font is made before the old one is removed, so a failed allocation leaves the slot
    // as it was.
    DynamicFont* font = new (std::nothrow) DynamicFont(*factory, data, length);
    if (font == nullptr) return false;
    if (!removeFont(index)) {
        delete font;
        return false;
    }
    m_slots[index] = font;
    m_names[index] = name != nullptr ? name : "";
    return true;
}

// Also true for a valid slot that is already empty, which replaceFont() relies on when it fills a
// free one. Deleting the slot deletes its rendered variants, so pointers obtained from getFont()
// for it must no longer be in use.
bool DynamicFreetypeFontProvider::removeFont(int index) {
    if (!isIndexValid(index)) return false;
    delete m_slots[index];
    m_slots[index] = nullptr;
    return true;
}

int DynamicFreetypeFontProvider::getFontIndex(const char* name) const {
    if (name == nullptr) return -1;
    // Empty names are skipped, so a font added with a null name can be reached by index only.
    for (int i = 0; i < kSlots; ++i)
        if (!m_names[i].empty() && m_names[i] == name) return i;
    return -1;
}

void DynamicFreetypeFontProvider::setFontSizes(unsigned count, const int* sizes) {
    std::memset(m_sizes, 0, sizeof m_sizes);
    // Sizes beyond the sixteenth are dropped. A null array ends with a count of 0, which turns
    // snapping off.
    m_sizeCount = count > kSizes ? unsigned(kSizes) : count;
    for (unsigned i = 0; i < m_sizeCount && sizes != nullptr; ++i) m_sizes[i] = sizes[i];
    if (sizes == nullptr) m_sizeCount = 0;
}

std::vector<int> DynamicFreetypeFontProvider::fontSizes() const { return std::vector<int>(m_sizes, m_sizes + m_sizeCount); }
