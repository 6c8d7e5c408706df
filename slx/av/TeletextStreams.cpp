/*
 * Keeps the announced records free of duplicates and turns them into the source list offered to
 * the viewer.
 */
#include "slx/av/TeletextStreams.h"

void TeletextStreams::addStream(unsigned pid, const LanguageCode& language, unsigned magazine, unsigned page, TeletextType type) {
    TeletextStreamRecord record;
    record.pid = pid;
    record.language = language;
    // Cut to eight bits before the duplicate check, so the comparison sees the values as stored.
    record.magazine = uint8_t(magazine);
    record.page = uint8_t(page);
    record.type = type;
    for (const TeletextStreamRecord& r : m_records)
        if (r == record) return;
    m_records.push_back(record);
}

void TeletextStreams::getAvailableSources(ArrayOfTeletextSource& sources) const {
    sources.clear();
    for (const TeletextStreamRecord& r : m_records) {
        TeletextSource s;
        s.pid = r.pid;
        s.language = r.language;
        s.page = unsigned(r.magazine) * 256 + r.page;
        // Magazine and page aren't compared, so records that share the PID and language are all
        // marked selected.
        s.selected = m_started && r.pid == m_selectedPid && r.language == m_selectedLanguage;
        sources.push_back(s);
    }
}
