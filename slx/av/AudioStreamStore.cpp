/*
 * Appends each stream to one array and folds it into availability flags at the same moment, so
 * asking for a kind needs no walk. Source lists are not kept: they are built on request by running
 * a selector over each stream's languages. Lookups and iterators hand out pointers into the array
 * itself, so none may be kept across removeStreams.
 */
#include "slx/av/AudioStreamStore.h"

#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("slx/AudioStreamStore", false);
}

AudioStreamStore::AudioStreamStore()
    : m_ac3(false), m_eac3(false), m_aac(false), m_heAac(false), m_heAacLevel2(false), m_audioDescription(false) {}

void AudioStreamStore::addStream(unsigned pid, const Audio::Iso639::VectorOfLanguage& languages,
                                 const Audio::Iso639::VectorOfLanguage& languages2, AudioStreamType type, AC3ComponentType ac3Type,
                                 AACType aacType) {
    // One language in each list gives dual mono, and so do two in the first; a lone language gives
    // AUDIO_CHANNELS_OTHER. Mono is never set here; DvbAudioPlayer overwrites this first value
    // when the decoder reports another layout.
    AudioChannelInfo channels = (languages.size() >= 2 || !languages2.empty()) ? AUDIO_CHANNELS_DUAL_MONO : AUDIO_CHANNELS_OTHER;
    // Cleared for every stream, unlike the other flags: HE-AAC level 2 followed by MPEG ends with
    // m_heAac true and this one false.
    m_heAacLevel2 = false;
    m_streams.push_back(Audio::Stream(pid, languages, languages2, type, ac3Type, aacType, channels));
    switch (type) {
    case AudioStreamTypes::AC3: m_ac3 = true; break;
    case AudioStreamTypes::EAC3: m_eac3 = true; break;
    case AudioStreamTypes::AAC_LATM:
    case AudioStreamTypes::AAC_ADTS: m_aac = true; break;
    case AudioStreamTypes::HE_AAC_LATM:
    case AudioStreamTypes::HE_AAC_LATM_L2:
    case AudioStreamTypes::HE_AAC_LATM_L3:
    case AudioStreamTypes::HE_AAC_LATM_L4:
    case AudioStreamTypes::HE_AAC_LATM_L5:
    case AudioStreamTypes::HE_AAC_ADTS:
        m_heAac = true;
        m_heAacLevel2 = aacType.isHighEfficiencyAACLevel2();
        break;
    default: break;
    }
    Audio::Iso639::VectorOfLanguage offered = m_streams.back().languages();
    for (const Audio::Iso639::Language& language : offered) {
        if (language.audioType == ISO639_AUDIO_VISUAL_IMPAIRED_COMMENTARY) m_audioDescription = true;
    }
}

void AudioStreamStore::removeStreams() {
    m_streams.clear();
    m_ac3 = m_eac3 = m_aac = m_heAac = m_heAacLevel2 = m_audioDescription = false;
}

const Audio::Stream* AudioStreamStore::getStreamFromPid(unsigned pid) const {
    for (const Audio::Stream& stream : m_streams) {
        if (stream.pid == pid) return &stream;
    }
    return nullptr;
}

Audio::Stream* AudioStreamStore::getStreamFromPid(unsigned pid) {
    // The const overload does the search; casting const away is allowed because this overload runs
    // on a non-const store.
    return const_cast<Audio::Stream*>(static_cast<const AudioStreamStore*>(this)->getStreamFromPid(pid));
}

void AudioStreamStore::getAvailableSources(ArrayOfAudioSource& out) const { getAvailableSources(out, &AudioStreamStore::defaultSelector); }

void AudioStreamStore::getAvailableSources(ArrayOfAudioSource& out, LanguageSelector selector) const {
    out.clear();
    for (const Audio::Stream& stream : m_streams) {
        Audio::Iso639::VectorOfLanguage offered = stream.languages();
        for (const Audio::Iso639::Language& language : offered) {
            if (!(this->*selector)(stream, language)) continue;
            // A stream whose two languages both pass gives two sources with the same PID and
            // layout, told apart by their language part.
            out.push_back(Audio::Source(Audio::LanguageSource(language.audioType, language.code),
                                        Audio::StreamSource(stream.pid, stream.type, stream.channelInfo)));
        }
    }
}

bool AudioStreamStore::defaultSelector(const Audio::Stream&, const Audio::Iso639::Language& language) const {
    return language.audioType != ISO639_AUDIO_VISUAL_IMPAIRED_COMMENTARY && language.code != "und";
}

bool AudioStreamStore::audioDescriptionSelector(const Audio::Stream&, const Audio::Iso639::Language& language) const {
    return language.audioType == ISO639_AUDIO_VISUAL_IMPAIRED_COMMENTARY;
}
