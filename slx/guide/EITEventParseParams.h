// EITEventParseParams: what the parse strategy is told when it selects an event's descriptors:
// the state the new record is to get, the language in which names and texts are chosen, whether
// the event came in a present/following section, and the country (which gives the private data
// specifier). Read-only once made.
#ifndef SLX_EITEVENTPARSEPARAMS_H
#define SLX_EITEVENTPARSEPARAMS_H

#include "slx/core/CountryIF.h"
#include "slx/core/LanguageCode.h"
#include "slx/guide/EITEventKey.h"

class EITEventParseParams {
public:
    EITEventParseParams(EventState state, const LanguageCode& language, bool nowNext, CountryCode country)
        : m_state(state), m_language(language), m_nowNext(nowNext), m_country(country) {}

    EventState state() const { return m_state; }
    const LanguageCode& languageCode() const { return m_language; }
    bool isNowNext() const { return m_nowNext; }
    CountryCode country() const { return m_country; }

private:
    const EventState m_state;
    const LanguageCode m_language;
    const bool m_nowNext;
    const CountryCode m_country;
};

#endif
