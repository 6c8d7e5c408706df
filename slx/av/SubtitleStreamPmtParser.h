// SubtitleStreamPmtParser: adds the DVB subtitle streams a PMT announces (stream type 6 with a
// subtitling descriptor) to a store, each language entry once; SubtitleComponentSelector picks
// one of a filled store with a selector and writes its PID and language back.
#ifndef SLX_AV_SUBTITLESTREAMPMTPARSER_H
#define SLX_AV_SUBTITLESTREAMPMTPARSER_H

#include "slx/av/SubtitleSelector.h"
#include "slx/av/SubtitleStreamRecord.h"

class PMT;

class SubtitleStreamPmtParser {
public:
    explicit SubtitleStreamPmtParser(SubtitleStreamStore& store) : m_store(store) {}
    // Appends; the caller empties the store first when it wants.
    void parse(const PMT& pmt);

private:
    SubtitleStreamStore& m_store;
};

class SubtitleComponentSelector {
public:
    explicit SubtitleComponentSelector(SubtitleSelector& selector) : m_selector(selector) {}
    // The chosen record (the store's end when it is empty, pid and language then unchanged).
    SubtitleStreamStore::const_iterator select(unsigned& pid, LanguageCode& language, const SubtitleStreamStore& store) const;

private:
    SubtitleSelector& m_selector;
};

#endif
