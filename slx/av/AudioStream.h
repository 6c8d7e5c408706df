// Audio::Stream: one audio elementary stream of the current service, as read from its PMT: PID,
// the languages of its first and second ISO 639 language descriptors, the stream type, the AC-3
// component type and the AAC type, and the channel layout (dual mono when the PMT names two
// languages, or when the decoder reports it once decoding runs). Two streams are equal when PID
// and stream type are.
#ifndef SLX_AV_AUDIOSTREAM_H
#define SLX_AV_AUDIOSTREAM_H

#include "slx/av/AudioLanguage.h"
#include "slx/av/AudioTypes.h"
#include "slx/core/AACType.h"
#include "slx/core/AC3ComponentType.h"

namespace Audio {

class Stream {
public:
    Stream() : pid(AUDIO_NO_PID), type(AudioStreamTypes::MPEG), channelInfo(AUDIO_CHANNELS_OTHER) {}
    Stream(unsigned p, const Iso639::VectorOfLanguage& first, const Iso639::VectorOfLanguage& second, AudioStreamType t,
           AC3ComponentType ac3, AACType aac, AudioChannelInfo channels)
        : pid(p), firstLanguages(first), secondLanguages(second), type(t), ac3Type(ac3), aacType(aac), channelInfo(channels) {}

    bool operator==(const Stream& other) const { return pid == other.pid && type == other.type; }

    // The languages offered for the stream, never empty, each with the channel that carries it:
    //  - dual mono with a second list: the first list on channel 0, the second on channel 1;
    //  - dual mono with no first language, or one, or two: they on channels 0 and 1, "und" filling
    //    an empty channel; with three or more, all of them on the whole stream;
    //  - mono or stereo: the first list on the whole stream, or "und" when it is empty.
    Iso639::VectorOfLanguage languages() const;

    unsigned pid;
    Iso639::VectorOfLanguage firstLanguages;
    Iso639::VectorOfLanguage secondLanguages;
    AudioStreamType type;
    AC3ComponentType ac3Type;
    AACType aacType;
    AudioChannelInfo channelInfo;
};

QUOLT_DECLARE_ARRAY(VectorOfStream, Stream);

}  // namespace Audio

#endif
