// Audio::Source: one choice of sound, the unit in which languages are offered and picked: a
// language (audio type and code) of one stream (PID and stream type). The default source (PID
// 8192) means none. Two sources are equal when language and stream are; the channel information
// and the two flags are not compared.
#ifndef SLX_AV_AUDIOSOURCE_H
#define SLX_AV_AUDIOSOURCE_H

#include "slx/av/AudioTypes.h"
#include "slx/core/Iso13818.h"
#include "slx/core/LanguageCode.h"
#include "utilities/TypedArray.h"

namespace Audio {

class LanguageSource {
public:
    LanguageSource() : audioType(ISO639_AUDIO_UNDEFINED) {}
    LanguageSource(ISO639LanguageDescriptorAudioType type, const LanguageCode& code) : audioType(type), language(code) {}
    bool operator==(const LanguageSource& other) const { return audioType == other.audioType && language == other.language; }

    ISO639LanguageDescriptorAudioType audioType;
    LanguageCode language;
};

class StreamSource {
public:
    StreamSource() : pid(AUDIO_NO_PID), streamType(AudioStreamTypes::MPEG), channelInfo(AUDIO_CHANNELS_OTHER) {}
    StreamSource(unsigned p, AudioStreamType type, AudioChannelInfo channels = AUDIO_CHANNELS_OTHER)
        : pid(p), streamType(type), channelInfo(channels) {}
    bool operator==(const StreamSource& other) const { return pid == other.pid && streamType == other.streamType; }

    unsigned pid;
    AudioStreamType streamType;
    AudioChannelInfo channelInfo;  // the stream's layout when the source was built from a stream
};

class Source {
public:
    Source() : selected(false), secondFlag(false) {}
    Source(const LanguageSource& l, const StreamSource& s) : languageSource(l), streamSource(s), selected(false), secondFlag(false) {}

    bool operator==(const Source& other) const { return languageSource == other.languageSource && streamSource == other.streamSource; }
    bool operator!=(const Source& other) const { return !(*this == other); }

    unsigned pid() const { return streamSource.pid; }
    AudioStreamType streamType() const { return streamSource.streamType; }
    const LanguageCode& language() const { return languageSource.language; }
    ISO639LanguageDescriptorAudioType audioType() const { return languageSource.audioType; }

    LanguageSource languageSource;
    StreamSource streamSource;
    // Set by the control task on the entry of an offered list that equals the current selection.
    bool selected;
    bool secondFlag;
};

}  // namespace Audio

QUOLT_DECLARE_ARRAY(ArrayOfAudioSource, Audio::Source);

#endif
