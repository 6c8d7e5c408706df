// Audio::Iso639::Language: one language of an audio stream as the ISO 639 language descriptor
// gives it (code and audio type) and which channel of the stream carries it. Two languages are
// equal when code and audio type are; the channel mode is not compared.
//
// VectorOfLanguage holds them in order. The push_back functions below append copies with the
// channel mode that the operation sets, whatever mode the given languages had: one language or
// list alone plays the whole stream; a pair puts the first on the first channel of a dual-mono
// stream and the second on the second.
#ifndef SLX_AV_AUDIOLANGUAGE_H
#define SLX_AV_AUDIOLANGUAGE_H

#include "slx/core/Iso13818.h"
#include "slx/core/LanguageCode.h"
#include "utilities/TypedArray.h"

namespace Audio {
namespace Iso639 {

class Language {
public:
    enum ChannelMode { FIRST_CHANNEL = 0, SECOND_CHANNEL = 1, WHOLE_STREAM = 2 };

    Language() : audioType(ISO639_AUDIO_UNDEFINED), channelMode(WHOLE_STREAM) {}
    Language(const LanguageCode& c, ISO639LanguageDescriptorAudioType type, ChannelMode mode = WHOLE_STREAM)
        : code(c), audioType(type), channelMode(mode) {}

    bool operator==(const Language& other) const { return code == other.code && audioType == other.audioType; }
    bool operator!=(const Language& other) const { return !(*this == other); }

    LanguageCode code;  // normalised ISO 639-2 code
    ISO639LanguageDescriptorAudioType audioType;
    ChannelMode channelMode;
};

QUOLT_DECLARE_ARRAY(VectorOfLanguage, Language);

// "und" with audio type 0 on the given channel.
inline Language undefinedLanguage(Language::ChannelMode mode) { return Language(LanguageCode("und"), ISO639_AUDIO_UNDEFINED, mode); }

void push_back(VectorOfLanguage& out, const Language& language);
void push_back(VectorOfLanguage& out, const VectorOfLanguage& languages);
void push_back(VectorOfLanguage& out, const Language& first, const Language& second);
void push_back(VectorOfLanguage& out, const Language& first, const VectorOfLanguage& second);
void push_back(VectorOfLanguage& out, const VectorOfLanguage& first, const Language& second);
void push_back(VectorOfLanguage& out, const VectorOfLanguage& first, const VectorOfLanguage& second);

}  // namespace Iso639
}  // namespace Audio

#endif
