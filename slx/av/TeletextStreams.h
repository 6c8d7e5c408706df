// TeletextStreamRecord and TeletextStreams: the teletext pages the current service announces (PID,
// language, magazine, page and the teletext descriptor's type: 1 initial page, 2 subtitles, 3
// additional information, 4 programme schedule, 5 subtitles for the hard of hearing), each once,
// in the order they were offered; with the stream being decoded (selected PID and language) and
// whether decoding runs. The teletext interface's mutex guards them.
#ifndef SLX_AV_TELETEXTSTREAMS_H
#define SLX_AV_TELETEXTSTREAMS_H

#include "slx/av/SubtitleSource.h"
#include "slx/av/SubtitleStreamRecord.h"
#include "slx/core/LanguageCode.h"

#include <cstdint>
#include <vector>

struct TeletextStreamRecord {
    enum Type { INITIAL_PAGE = 1, SUBTITLES = 2, ADDITIONAL_INFORMATION = 3, SCHEDULE = 4, HARD_OF_HEARING_SUBTITLES = 5 };
    unsigned pid = 8192;
    LanguageCode language;
    uint8_t magazine = 0;
    uint8_t page = 0;
    TeletextType type = 0;
    bool operator==(const TeletextStreamRecord& o) const {
        return pid == o.pid && language == o.language && magazine == o.magazine && page == o.page && type == o.type;
    }
};
typedef std::vector<TeletextStreamRecord> ArrayOfTeletextStreamRecord;

class TeletextStreams {
public:
    enum { NO_PID = 8192 };
    // Appends unless an identical record is there.
    void addStream(unsigned pid, const LanguageCode& language, unsigned magazine, unsigned page, TeletextType type);
    // One source per record; selected while decoding runs on the record's PID and language.
    void getAvailableSources(ArrayOfTeletextSource& sources) const;
    void setSelectedStreamPid(unsigned pid) { m_selectedPid = pid; }
    void setSelectedStreamLang(const LanguageCode& language) { m_selectedLanguage = language; }
    void setStarted(bool started) { m_started = started; }
    size_t size() const { return m_records.size(); }
    void clear() { m_records.clear(); }
    const TeletextStreamRecord& operator[](size_t i) const { return m_records[i]; }

private:
    ArrayOfTeletextStreamRecord m_records;
    bool m_started = false;
    unsigned m_selectedPid = NO_PID;
    LanguageCode m_selectedLanguage;
};

#endif
