/*
 * Builds subtitle stream records of the two kinds and keeps them in a list without duplicates.
 * Both update methods build a record first and pass it to the same add step, where record equality
 * decides whether the stream is new.
 */
#include "slx/av/SubtitleStreamRecord.h"

#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("slx/SubtitleStreamStore", false);

SubtitleStreamRecord SubtitleStreamRecord::dvb(unsigned pid, const LanguageCode& language, unsigned compositionPageId,
                                               unsigned ancillaryPageId, int content, SubtitlingTypeDisplayRatio ratio) {
    // The teletext magazine and page stay at their default of 0, as the page ids do in a teletext
    // record.
    SubtitleStreamRecord r;
    r.pid = pid;
    r.language = language;
    r.kind = DVB;
    r.compositionPageId = uint16_t(compositionPageId);
    r.ancillaryPageId = uint16_t(ancillaryPageId);
    r.content = content;
    r.displayRatio = ratio;
    r.teletextType = 0;
    return r;
}

SubtitleStreamRecord SubtitleStreamRecord::teletext(unsigned pid, const LanguageCode& language, unsigned magazine,
                                                    unsigned page, TeletextType type) {
    SubtitleStreamRecord r;
    r.pid = pid;
    r.language = language;
    r.kind = TELETEXT;
    // Only the low eight bits of magazine and page are kept.
    r.magazine = uint8_t(magazine);
    r.page = uint8_t(page);
    r.teletextType = type;
    r.displayRatio = 0;
    r.content = type == 5 ? 2 : 1;
    return r;
}

// Compares just the fields that matter for the kind. Teletext content needs no test of its own,
// since the teletext builder derives it from the type.
bool SubtitleStreamRecord::operator==(const SubtitleStreamRecord& o) const {
    if (kind != o.kind || pid != o.pid || language != o.language) return false;
    if (kind == TELETEXT) return magazine == o.magazine && page == o.page && teletextType == o.teletextType;
    return compositionPageId == o.compositionPageId && ancillaryPageId == o.ancillaryPageId && content == o.content &&
           displayRatio == o.displayRatio;
}

// A repeated stream keeps its first position, which matters because the selector favours the
// earlier record on equal scores and gives the first one an extra weight. Appending can invalidate
// iterators taken from begin or end, so none may be held across an update.
void SubtitleStreamStore::add(const SubtitleStreamRecord& record) {
    for (const SubtitleStreamRecord& r : m_records)
        if (r == record) return;
    m_records.push_back(record);
}

void SubtitleStreamStore::updateAvailableDVBLanguages(unsigned pid, const LanguageCode& language, unsigned compositionPageId,
                                                      unsigned ancillaryPageId, int content, SubtitlingTypeDisplayRatio ratio) {
    add(SubtitleStreamRecord::dvb(pid, language, compositionPageId, ancillaryPageId, content, ratio));
}

void SubtitleStreamStore::updateAvailableVBILanguages(unsigned pid, const LanguageCode& language, unsigned magazine,
                                                      unsigned page, TeletextType type) {
    add(SubtitleStreamRecord::teletext(pid, language, magazine, page, type));
}
