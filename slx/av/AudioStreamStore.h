// AudioStreamStore: the audio streams of the current service in PMT order, with the flags that tell
// which kinds are on offer (AC-3, E-AC-3, AAC, HE-AAC, HE-AAC level 2, audio description) and the
// lists of sources a viewer can pick from. The service runner refills it from each PMT under the
// audio mutex (AudioIF::getAudioStreamsMutex); every reader holds that mutex too. No lock of its
// own.
#ifndef SLX_AV_AUDIOSTREAMSTORE_H
#define SLX_AV_AUDIOSTREAMSTORE_H

#include "slx/av/AudioSource.h"
#include "slx/av/AudioStream.h"

class AudioStreamStore {
public:
    typedef bool (AudioStreamStore::*LanguageSelector)(const Audio::Stream&, const Audio::Iso639::Language&) const;

    AudioStreamStore();

    // Appends a stream. Its layout is dual mono when the first list holds two or more languages or
    // the second list is not empty, else "other". The kind flags only ever get set here, except
    // HE-AAC level 2, which tells whether the stream added last is HE-AAC level 2.
    void addStream(unsigned pid, const Audio::Iso639::VectorOfLanguage& languages, const Audio::Iso639::VectorOfLanguage& languages2,
                   AudioStreamType type, AC3ComponentType ac3Type, AACType aacType);
    // Empties the store and clears every flag.
    void removeStreams();

    unsigned size() const { return m_streams.size(); }
    const Audio::Stream* begin() const { return m_streams.begin(); }
    const Audio::Stream* end() const { return m_streams.end(); }
    Audio::Stream* begin() { return m_streams.begin(); }
    Audio::Stream* end() { return m_streams.end(); }
    // The first stream with the PID; null when none.
    const Audio::Stream* getStreamFromPid(unsigned pid) const;
    Audio::Stream* getStreamFromPid(unsigned pid);

    bool isAC3Available() const { return m_ac3; }
    bool isEAC3Available() const { return m_eac3; }
    bool isAACAvailable() const { return m_aac; }
    bool isHEAACAvailable() const { return m_heAac; }
    bool isHEAACLevel2Available() const { return m_heAacLevel2; }
    bool isAudioDescriptionAvailable() const { return m_audioDescription; }

    // Empties out, then appends one source per stream and language (in store order, each
    // stream's offered languages in order) that the selector accepts; defaultSelector when none
    // is given.
    void getAvailableSources(ArrayOfAudioSource& out) const;
    void getAvailableSources(ArrayOfAudioSource& out, LanguageSelector selector) const;
    // A language a viewer picks as normal sound: not audio description and not "und".
    bool defaultSelector(const Audio::Stream& stream, const Audio::Iso639::Language& language) const;
    // A language marked as audio description (visual impaired commentary).
    bool audioDescriptionSelector(const Audio::Stream& stream, const Audio::Iso639::Language& language) const;

private:
    Audio::VectorOfStream m_streams;
    bool m_ac3;
    bool m_eac3;
    bool m_aac;
    bool m_heAac;
    bool m_heAacLevel2;
    bool m_audioDescription;
};

#endif
