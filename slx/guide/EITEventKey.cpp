#include "slx/guide/EITEventKey.h"

#include <cstring>

EITEventKey::EITEventKey() : m_eventId(0), m_flags(0), m_runningStatus(0), m_scrambled(false) { setLanguageCode(LanguageCode()); }

EITEventKey::EITEventKey(unsigned short eventId, const EITEventTimeRange& range, unsigned char version, bool actual)
    : m_range(range),
      m_eventId(eventId),
      m_flags(static_cast<unsigned char>((actual ? 0x80 : 0) | (version & 0x1F))),
      m_runningStatus(0),
      m_scrambled(false) {
    setLanguageCode(LanguageCode());
}

void EITEventKey::setLanguageCode(const LanguageCode& language) { std::memcpy(m_language, language.charArray(), 3); }

LanguageCode EITEventKey::languageCode() const {
    LanguageCode code;
    code.setFromBytes(reinterpret_cast<const unsigned char*>(m_language));
    return code;
}

bool EITEventKey::sameLanguage(const EITEventKey& other) const {
    LanguageCode mine = languageCode(), theirs = other.languageCode();
    mine.normalise();
    theirs.normalise();
    return mine == theirs;
}

bool EITEventKey::operator==(const EITEventKey& other) const {
    return isActual() == other.isActual() && m_eventId == other.m_eventId && state() == other.state() && m_range == other.m_range &&
           version() == other.version() && sameLanguage(other);
}

bool EITEventKey::isEquivalentTo(const EITEventKey& other, unsigned short mask) const {
    if (mask == INTERSECTING_RANGE) return m_range.intersectsWith(other.m_range);
    if ((mask & SAME_STATE) && state() != other.state()) return false;
    if ((mask & INTERSECTING_RANGE) && !m_range.intersectsWith(other.m_range)) return false;
    if ((mask & SAME_VERSION) && version() != other.version()) return false;
    if ((mask & SAME_ACTUAL_FLAG) && isActual() != other.isActual()) return false;
    if ((mask & SAME_LANGUAGE) && !sameLanguage(other)) return false;
    if ((mask & SAME_EVENT_ID) && m_eventId != other.m_eventId) return false;
    return true;
}
