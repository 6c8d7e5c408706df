/*
 * Picks one record out of a range of subtitle streams. An override PID is tried first, then the
 * source chosen earlier, then the best score under the preference. The chosen source counts only
 * while its flag is set, so the methods switch that flag rather than clear the source itself.
 * Returned iterators point into the caller's range and last only as long as that range is
 * unchanged.
 */
#include "slx/av/SubtitleSelector.h"

SubtitleSelector::SubtitleSelector()
    : m_mainLanguage("und"), m_country(0), m_chosenIndex(-1), m_languageOverride(), m_pidOverride(SubtitleStreamRecord::NO_PID),
      m_sourceChosen(false) {
    m_chosen.language = LanguageCode("und");
    m_chosen.pid = ~0u;
}

void SubtitleSelector::setCountry(CountryCode country) {
    m_country = country;
    m_mainLanguage = CountryIF::getMainLanguage(country);
}

SubtitleSource SubtitleSelector::sourceOf(const SubtitleStreamRecord& record) {
    SubtitleSource s;
    s.pid = record.pid;
    s.language = record.language;
    s.teletext = record.kind == SubtitleStreamRecord::TELETEXT;
    s.hardOfHearing = record.content == 2;
    // Magazine 1 with page 0x88 gives 0x188; DVB records have page 0.
    s.page = s.teletext ? (unsigned(record.magazine) << 8) | record.page : 0;
    s.displayRatio = unsigned(record.displayRatio);
    return s;
}

// Same pid, kind, language, content and display ratio.
bool SubtitleSelector::matches(const SubtitleSource& source, const SubtitleStreamRecord& record) {
    return source.pid == record.pid && source.teletext == (record.kind == SubtitleStreamRecord::TELETEXT) &&
           source.language == record.language && source.hardOfHearing == (record.content == 2) &&
           source.displayRatio == unsigned(record.displayRatio);
}

void SubtitleSelector::preselectSource(const SubtitleSource& source) {
    m_chosen = source;
    m_sourceChosen = true;
    m_chosenIndex = -1;
}

bool SubtitleSelector::selectSource(const SubtitleSource& source, Iterator first, Iterator last) {
    m_chosen = source;
    // Set before the search because findSourceMatch gives up at once while no source is chosen.
    // The result of the search then decides the flag, so a source that isn't found also ends any
    // earlier choice.
    m_sourceChosen = true;
    Iterator match = findSourceMatch(first, last);
    m_sourceChosen = match != last;
    m_chosenIndex = m_sourceChosen ? int(match - first) : -1;
    return m_sourceChosen;
}

void SubtitleSelector::selectSourceOverride(unsigned pid, const LanguageCode& language) {
    m_pidOverride = pid;
    m_languageOverride = language;
}

bool SubtitleSelector::getSelectedSource(SubtitleSource& source) const {
    if (!m_sourceChosen) return false;
    source = m_chosen;
    return true;
}

SubtitleSelector::Iterator SubtitleSelector::findSourceMatch(Iterator first, Iterator last) const {
    if (!m_sourceChosen) return last;
    for (Iterator it = first; it != last; ++it)
        if (matches(m_chosen, *it)) return it;
    return last;
}

// Weights add up, so a record can win on several small matches against one large one. Any content
// other than 2 counts as normal.
int SubtitleSelector::score(const SubtitleStreamRecord& record, bool first) const {
    int total = 0;
    for (const PreferenceLanguage& l : m_preference.languages)
        if (l.language == record.language) total += l.weight;
    if (record.language == m_mainLanguage) total += m_preference.mainLanguage;
    if (first) total += m_preference.firstStream;
    total += record.kind == SubtitleStreamRecord::TELETEXT ? m_preference.teletextStream : m_preference.dvbStream;
    total += record.content == 2 ? m_preference.hardOfHearingContent : m_preference.normalContent;
    // The ratio comes from four bits and can reach 15, while the table has 5 entries; larger
    // values add nothing.
    if (record.displayRatio >= 0 && record.displayRatio < SubtitlePreference::DISPLAY_RATIO_TYPES)
        total += m_preference.displayRatio[record.displayRatio];
    return total;
}

// A chosen source still in the range wins without scoring. Otherwise the comparison is strict and
// starts from 0: scores 10, 30, 30 give the second record, and if no score is above 0 the first
// record is taken. An empty range returns last.
SubtitleSelector::Iterator SubtitleSelector::selectDefaultStream(Iterator first, Iterator last) {
    Iterator known = findSourceMatch(first, last);
    if (known != last) return known;
    Iterator result = first;
    int best = 0;
    for (Iterator it = first; it != last; ++it) {
        int s = score(*it, it == first);
        if (s > best) {
            best = s;
            result = it;
        }
    }
    // Remembering the result makes later calls find it through findSourceMatch, so it stays chosen
    // even if the preference changes or a better scoring stream is added.
    if (m_country == FRANCE && result != last && !m_chosen.selected) {
        m_chosen = sourceOf(*result);
        m_chosen.selected = false;
        m_sourceChosen = true;
    }
    return result;
}

SubtitleSelector::Iterator SubtitleSelector::selectStream(unsigned pid, const LanguageCode& language, Iterator first,
                                                          Iterator last) {
    // A PID of 8192 or more means no override. A valid PID that no record carries in the wanted
    // language also ends in the default choice.
    if (pid < SubtitleStreamRecord::NO_PID && first != last) {
        for (Iterator it = first; it != last; ++it)
            if (it->pid == pid && (language == LanguageCode() || it->language == language)) return it;
    }
    return selectDefaultStream(first, last);
}

SubtitleSelector::Iterator SubtitleSelector::selectStream(Iterator first, Iterator last) {
    return selectStream(m_pidOverride, m_languageOverride, first, last);
}

// The preference and country survive. The override language is kept too, but has no effect while
// the override PID is NO_PID.
void SubtitleSelector::reset() {
    m_pidOverride = SubtitleStreamRecord::NO_PID;
    m_sourceChosen = false;
    m_chosenIndex = -1;
}
