/*
 * Parses font attribute strings and carries a downloaded font from its arrival to its removal.
 * Content reaches installFont by two paths: retrieveContentData after a load, and
 * ProcessDataUpdate for data that is already there. An installed font holds an index from the
 * display resources and counts towards the profile's limit until releaseFont gives both back.
 * Texts register themselves in a list that is used to redraw them and to tell them when the font
 * is destroyed.
 */
#include "mheg/engine/Font.h"

#include "mheg/engine/AnyMHEGProfile.h"
#include "mheg/engine/Group.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEventLoop.h"
#include "mheg/engine/Text.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

static QuoltTracer s_tracer("mheg_font", false);

// Counts the fonts that hold a provider index, not the Font objects, so a font whose content has
// not arrived takes no share of the limit.
int Font::m_font_instances = 0;

namespace {

// Only the octets are folded to lower case, so word must be given in lower case: "PLAIN.24"
// matches "plain.".
bool startsWithWord(const unsigned char* octets, unsigned length, const char* word) {
    unsigned size = unsigned(std::strlen(word));
    if (length < size) return false;
    for (unsigned i = 0; i < size; ++i) {
        if (std::tolower(octets[i]) != word[i]) return false;
    }
    return true;
}

// The decimal number at position (0 when none), the position moved past it.
long readNumber(const std::string& text, size_t& position) {
    const char* start = text.c_str() + position;
    char* end = nullptr;
    long value = std::strtol(start, &end, 10);
    // Without digits the position stays put, and the caller still steps over one character as the
    // separator.
    if (end == start) return 0;
    position += size_t(end - start);
    return value;
}

}  // namespace

FontAttribs::FontAttribs(const unsigned char* octets, unsigned length) {
    if (octets == nullptr) return;
    if (length == 5) {
        style = (octets[0] & 16) != 0 ? 1 : 0;
        size = octets[1];
        lineSpacing = octets[2];
        // The high octet comes first and the 16 bits are signed: FF FE gives -2.
        letterSpacing = int(int16_t(uint16_t(octets[3] << 8 | octets[4])));
        return;
    }
    if (length < 6 || length > 25) return;
    unsigned char parsedStyle = 0;
    size_t position = 0;
    if (startsWithWord(octets, length, "plain.")) {
        position = 6;
    } else if (startsWithWord(octets, length, "square.")) {
        parsedStyle = 1;
        position = 7;
    } else {
        return;
    }
    // The style is kept even when the size after it does not parse.
    style = parsedStyle;
    std::string text(reinterpret_cast<const char*>(octets), length);
    text = text.c_str();  // a terminated copy: stops at an embedded zero
    if (position >= text.size()) return;
    long parsedSize = readNumber(text, position);
    if (parsedSize < 1) return;
    size = int(std::min(parsedSize, 0x7fffffffL));
    // Steps over the separator, whatever it is. In "plain.24.28.0" the size ends at position 8,
    // the line spacing is read from 9 and the letter spacing from 12; "plain.24" ends here and
    // keeps the default line spacing of 28.
    if (++position >= text.size()) return;
    lineSpacing = int(std::max(0L, std::min(255L, readNumber(text, position))));
    if (++position >= text.size()) return;
    letterSpacing = int(std::max(-32767L, std::min(32767L, readNumber(text, position))));
}

Font* Font::create(IngredientClass* definition, Group* group) {
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    if (definition == nullptr || group == nullptr || profile == nullptr || !profile->fontClassPermitted()) return nullptr;
    if (!group->validateNewIngredient(&definition->object_identifier)) return nullptr;
    if (!(definition->m & IngredientClass::m_content_hook) || definition->content_hook != 10) return nullptr;
    Font* font = new (mheg_alloc) Font(group);
    if (font == nullptr) return nullptr;
    // The delete runs the destructor, which finds index -1 and leaves the instance count alone.
    if (!font->setObjectNumber(&definition->object_identifier)) {
        delete font;
        return nullptr;
    }
    font->setAttributes(definition->initially_active != 0, definition->shared != 0, definition->content_hook,
                        (definition->m & IngredientClass::m_original_content) ? &definition->original_content : nullptr);
    return font;
}

Font::~Font() {
    releaseFont();
    for (Text* text : m_texts) text->fontGone(this);
}

void Font::addToTextList(Text* text) {
    if (text != nullptr && std::find(m_texts.begin(), m_texts.end(), text) == m_texts.end()) m_texts.push_back(text);
}

void Font::removeFromTextList(Text* text) { m_texts.erase(std::remove(m_texts.begin(), m_texts.end(), text), m_texts.end()); }

void Font::redrawTexts() {
    // Walks a copy, so a draw that adds or removes a text cannot upset the loop.
    std::vector<Text*> texts = m_texts;
    for (Text* text : texts) text->draw();
}

bool Font::prepare(PrepareReason reason) {
    if (isAvailable()) return false;
    prepareAvailable();
    // Raised before prepareContent, so a setFileAvailability call made from within it has the last
    // word.
    m_fontAvailable = true;
    prepareContent(reason);
    return true;
}

bool Font::activate(bool flag) {
    if (!Root::activate(flag)) return false;
    setRunning(true);
    issueSyncEvent(MHEG_EVENT_IS_RUNNING, nullptr);
    return true;
}

bool Font::destroy() {
    m_fontAvailable = false;
    return Ingredient::destroy();
}

bool Font::installFont() {
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    if (profile == nullptr || !profile->fontClassPermitted() || m_font_instances >= profile->maxFontInstantiationsPermitted()) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("font %d refused (%d held)\n", objectNumber(), m_font_instances));
        return false;
    }
    // The old index goes back before the new one is taken, since m_fontIndex can hold only one.
    releaseFont();
    m_fontIndex = mheg::displayResources().addFont("downloaded", getData(), getDataSize());
    trace_output(&s_tracer, 3, 1, 0, trace_string("font %d: %u bytes, index %d\n", objectNumber(), getDataSize(), m_fontIndex));
    // A negative index means the provider took nothing: the font is neither counted nor activated.
    if (m_fontIndex >= 0) {
        ++m_font_instances;
        activate(true);
    }
    return true;
}

bool Font::retrieveContentData() {
    if (!Ingredient::retrieveContentData() || getData() == nullptr) return false;
    return installFont();
}

void Font::ProcessDataUpdate(PrepareReason reason, bool) {
    // Content included in the class or set by SetData arrives here without a retrieval.
    if (m_fontIndex == -1 && getData() != nullptr && getDataSize() > 0) installFont();
    // Comes after the install, so the texts are drawn with the new index.
    redrawTexts();
    Ingredient::ProcessDataUpdate(reason, false);
}

bool Font::setFileAvailability(AnyMhegFilesystem* filesystem, void* handle, bool available) {
    // The flag changes before the redraw, so the texts already see the font as unavailable while
    // they draw.
    m_fontAvailable = available;
    if (!available && !m_texts.empty()) {
        redrawTexts();
        ScreenUpdate();
    }
    return Ingredient::setFileAvailability(filesystem, handle, available);
}

void Font::releaseFont() {
    // Makes repeated calls harmless: the destructor, deallocateData and installFont all come here,
    // and the count drops once for each index held.
    if (m_fontIndex == -1) return;
    mheg::displayResources().removeFont(m_fontIndex);
    m_fontIndex = -1;
    --m_font_instances;
}

void Font::deallocateData() {
    releaseFont();
    Ingredient::deallocateData();
}

bool Font::fileExtSupported() const {
    const char* reference = referenceBeingLoaded();
    // The last dot counts, so "a.b.ttf" is judged by "ttf"; a reference without a dot is accepted.
    const char* dot = reference != nullptr ? std::strrchr(reference, '.') : nullptr;
    if (dot == nullptr) return true;
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    return profile != nullptr && profile->fileExtSupported(dot + 1);
}
