// SubtitleStreamRecord and SubtitleStreamStore: the subtitle streams the current service (or
// recording) offers, DVB subtitles and teletext subtitle pages, in the order they were offered.
// The store adds a stream only once; the subtitle interface's stream mutex guards it.
#ifndef SLX_AV_SUBTITLESTREAMRECORD_H
#define SLX_AV_SUBTITLESTREAMRECORD_H

#include "slx/core/LanguageCode.h"

#include <cstdint>
#include <vector>

typedef int SubtitlingTypeDisplayRatio;  // the low four bits of the DVB subtitling type
typedef int TeletextType;                // the teletext descriptor's type

struct SubtitleStreamRecord {
    enum Kind { DVB = 0, TELETEXT = 1 };
    enum { NO_PID = 8192 };

    unsigned pid = NO_PID;
    LanguageCode language = LanguageCode("und");
    int kind = DVB;
    uint8_t magazine = 0;
    uint8_t page = 0;
    uint16_t compositionPageId = 0;
    uint16_t ancillaryPageId = 0;
    int content = 1;  // 1 normal, 2 for the hard of hearing
    SubtitlingTypeDisplayRatio displayRatio = 0;
    TeletextType teletextType = 0;

    SubtitleStreamRecord() = default;
    static SubtitleStreamRecord dvb(unsigned pid, const LanguageCode& language, unsigned compositionPageId,
                                    unsigned ancillaryPageId, int content, SubtitlingTypeDisplayRatio ratio);
    // Content 2 for teletext type 5 (subtitles for the hard of hearing), else 1.
    static SubtitleStreamRecord teletext(unsigned pid, const LanguageCode& language, unsigned magazine, unsigned page,
                                         TeletextType type);
    bool operator==(const SubtitleStreamRecord& o) const;
    bool operator!=(const SubtitleStreamRecord& o) const { return !(*this == o); }
};
typedef std::vector<SubtitleStreamRecord> ArrayOfSubtitleStreamRecord;

class SubtitleStreamStore {
public:
    typedef ArrayOfSubtitleStreamRecord::const_iterator const_iterator;
    void updateAvailableDVBLanguages(unsigned pid, const LanguageCode& language, unsigned compositionPageId,
                                     unsigned ancillaryPageId, int content, SubtitlingTypeDisplayRatio ratio);
    void updateAvailableVBILanguages(unsigned pid, const LanguageCode& language, unsigned magazine, unsigned page,
                                     TeletextType type);
    void removeStreams() { m_records.clear(); }
    size_t size() const { return m_records.size(); }
    const_iterator begin() const { return m_records.begin(); }
    const_iterator end() const { return m_records.end(); }

private:
    void add(const SubtitleStreamRecord& record);
    ArrayOfSubtitleStreamRecord m_records;
};

#endif
