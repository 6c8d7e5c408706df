/*
 * Searches a stream list that it holds by reference and doesn't own, and answers with an index
 * that is good only while that list stays unchanged. Exact matches come before scoring:
 * getMatchingStreamIndex falls back on getDefaultStreamIndex, which tries the kept source first.
 * selectSource also raises the restart flag, which stays up until the user of the class clears it.
 */
#include "slx/av/TeletextSelector.h"

TeletextSelector::TeletextSelector(const TeletextStreams& streams)
    : m_streams(streams), m_mainLanguage("und"), m_sourceChosen(false), m_considerRestart(false) {
    m_mutex.initialise();
    m_chosen.language = LanguageCode("und");
    m_chosen.pid = ~0u;
}

void TeletextSelector::setPreference(const TeletextPreference& preference) {
    ZidadMutexLock hold(m_mutex);
    m_preference = preference;
}

void TeletextSelector::setCountry(CountryCode country) {
    ZidadMutexLock hold(m_mutex);
    m_mainLanguage = CountryIF::getMainLanguage(country);
}

int TeletextSelector::findMatchingTeletextStream(unsigned pid, const LanguageCode& language) const {
    for (size_t i = 0; i < m_streams.size(); ++i) {
        const TeletextStreamRecord& r = m_streams[i];
        if (r.pid == pid && (language == LanguageCode() || r.language == language) && r.type == TeletextStreamRecord::INITIAL_PAGE)
            return int(i);
    }
    return NONE;
}

int TeletextSelector::findMatchingTeletextStream(const TeletextSource& source) const {
    return findMatchingTeletextStream(source.pid, source.language);
}

bool TeletextSelector::selectSource(const TeletextSource& source) {
    ZidadMutexLock hold(m_mutex);
    // A source that matches nothing also cancels the earlier choice.
    m_sourceChosen = findMatchingTeletextStream(source) != NONE;
    if (m_sourceChosen) m_chosen = source;
    m_considerRestart = true;
    return m_sourceChosen;
}

int TeletextSelector::getDefaultStreamIndex() const {
    if (m_sourceChosen) {
        int chosen = findMatchingTeletextStream(m_chosen);
        // A choice whose stream is absent is passed over but not forgotten, so it counts again
        // once the stream is back.
        if (chosen != NONE) return chosen;
    }
    int result = NONE;
    int32_t best = 0;
    for (size_t i = 0; i < m_streams.size(); ++i) {
        const TeletextStreamRecord& r = m_streams[i];
        int32_t score = 0;
        // With the default weights, a German initial page listed first scores 128 + 1024 + 1 =
        // 1153 and loses to a later English one with 256 + 1024 = 1280; German as main language
        // adds 512 and wins with 1665.
        for (const PreferenceLanguage& l : m_preference.languages)
            if (l.language == r.language) score += l.weight;
        if (r.language == m_mainLanguage) score += m_preference.mainLanguage;
        if (r.type == TeletextStreamRecord::INITIAL_PAGE) score += m_preference.initialPage;
        if (i == 0) score += m_preference.firstStream;
        if (score > best) {
            best = score;
            result = int(i);
        }
    }
    return result;
}

int TeletextSelector::getMatchingStreamIndex(unsigned pid, const LanguageCode& language) const {
    // NO_PID (8192) and above mean no particular stream is requested.
    if (pid < TeletextStreams::NO_PID) {
        int match = findMatchingTeletextStream(pid, language);
        if (match != NONE) return match;
    }
    return getDefaultStreamIndex();
}

bool TeletextSelector::findMatchingSource(unsigned& pid, LanguageCode& language) {
    ZidadMutexLock hold(m_mutex);
    // pid and language are both request and result; they keep their values when no stream is
    // found.
    int index = getMatchingStreamIndex(pid, language);
    if (index == NONE) return false;
    pid = m_streams[size_t(index)].pid;
    language = m_streams[size_t(index)].language;
    return true;
}
