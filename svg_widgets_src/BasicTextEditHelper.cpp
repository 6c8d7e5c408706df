#include "svg_widgets_src/BasicTextEditHelper.h"

#include "svg_widgets_src/EUTextEditCharacters.h"
#include "svg_widgets_src/UKTextEditCharacters.h"

namespace {
const ZAZ_keypressId kKeyZero = 512;
const ZAZ_keypressId kKeyNine = 521;
const ZAZ_keypressId kKeyUp = 522;
const ZAZ_keypressId kKeyDown = 523;
}  // namespace

BasicTextEditHelper::BasicTextEditHelper(bool shifted, bool uk)
    : m_map(uk ? static_cast<TextEditCharacters*>(new UKTextEditCharacters(shifted)) : new EUTextEditCharacters(shifted)), m_uk(uk) {}

BasicTextEditHelper::~BasicTextEditHelper() { delete m_map; }

void BasicTextEditHelper::setEditCharacters(TextEditCharacters* map) {
    if (map == m_map) return;
    delete m_map;
    m_map = map;
}

int BasicTextEditHelper::positionInString(const UString& text, const UString& part) { return text.find(part); }

UString BasicTextEditHelper::getChar(const UString& current, ZAZ_keypressId key) {
    if (key == kKeyUp) return getNextChar(current);
    if (key == kKeyDown) return getPreviousChar(current);
    if (key >= kKeyZero && key <= kKeyNine) return getNextDigitKeyChar(current, key);
    return UString(" ");
}

UString BasicTextEditHelper::getNextDigitKeyChar(const UString& current, ZAZ_keypressId key) {
    if (key < kKeyZero || key > kKeyNine || m_map == nullptr) return UString(" ");
    UString chars = m_map->getDigitChars(key - kKeyZero);
    int p = current.isEmpty() ? -1 : positionInString(chars, current);
    if (p < 0 || unsigned(p) + 1 >= chars.length()) return chars.mid(0, 1);
    return chars.mid(unsigned(p) + 1, 1);
}

UString BasicTextEditHelper::getNextChar(const UString& current) {
    if (m_map == nullptr) return UString(" ");
    UString all = m_map->getAllChars();
    int p = current.isEmpty() ? -1 : positionInString(all, current);
    if (p < 0) return UString(" ");
    return unsigned(p) + 1 >= all.length() ? all.mid(0, 1) : all.mid(unsigned(p) + 1, 1);
}

UString BasicTextEditHelper::getPreviousChar(const UString& current) {
    if (m_map == nullptr) return UString(" ");
    UString all = m_map->getAllChars();
    int p = current.isEmpty() ? -1 : positionInString(all, current);
    if (p < 0) return UString(" ");
    return p == 0 ? all.mid(all.length() - 1, 1) : all.mid(unsigned(p) - 1, 1);
}
