// AudioStreamPmtParser: reads the audio elementary streams of a PMT into an AudioStreamStore, one
// stream per usable audio stream in PMT order: MPEG audio (stream types 3 and 4), AC-3 and E-AC-3
// (stream type 6 with their descriptor; type 6 without either is not audio), AAC in ADTS (0x0F)
// and LATM (0x11). Each stream gets the languages of its first and second ISO 639 language
// descriptors; a receiver-mix audio description (supplementary audio descriptor with mix type 0
// and editorial classification 1) marks its languages as audio description, only those of the
// descriptor's language when it names one. The caller empties the store first.
#ifndef SLX_AV_AUDIOSTREAMPMTPARSER_H
#define SLX_AV_AUDIOSTREAMPMTPARSER_H

#include "slx/av/AudioStreamStore.h"

class PMT;
class PMTSubtableConstIterator;

class AudioStreamPmtParser {
public:
    explicit AudioStreamPmtParser(AudioStreamStore& store) : m_store(store) {}

    void parse(const PMT& pmt);

private:
    void parseStream(const PMTSubtableConstIterator& stream);

    AudioStreamStore& m_store;
};

#endif
