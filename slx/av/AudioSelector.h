// AudioSelector: one set of audio preferences and the choices made with it. A stream's score is
// the sum of the weights of the active stream weightings it passes plus the score of its best
// language (the first of its offered languages with the highest sum of the active language
// weightings it passes). The best stream is the first with the highest score.
//
// The DVB audio players keep one each (the main player for normal sound, the AD player with
// audio-description weights); the service runner's component selector uses a copy of the main
// one. The scoring and matching function objects below are those the selector runs.
#ifndef SLX_AV_AUDIOSELECTOR_H
#define SLX_AV_AUDIOSELECTOR_H

#include "slx/av/AudioPreferences.h"
#include "slx/av/AudioSource.h"

namespace Audio {

namespace Iso639 {

// (sum, language): sum plus the weights of the active language weightings that accept language.
class LanguageScore {
public:
    explicit LanguageScore(const AnyPreferences& preferences) : m_preferences(preferences) {}
    unsigned operator()(unsigned sum, const Language& language) const;

private:
    const AnyPreferences& m_preferences;
};

// Code and audio type equal.
class LanguageEqualFunctor {
public:
    bool operator()(const Language& a, const Language& b) const { return a == b; }
};

}  // namespace Iso639

// (sum, stream): sum plus the stream weights it passes plus the score of its best language.
class StreamScore {
public:
    explicit StreamScore(const AnyPreferences& preferences) : m_preferences(preferences) {}
    unsigned operator()(unsigned sum, const Stream& stream) const;
    // The position of the stream's best language among languages (the stream's offered ones).
    unsigned bestLanguage(const Iso639::VectorOfLanguage& languages) const;

private:
    const AnyPreferences& m_preferences;
};

// PID and stream type equal.
class StreamEqualFunctor {
public:
    bool operator()(const Stream& a, const Stream& b) const { return a == b; }
};

// The stream has the source's PID and stream type, and an offered language equal (code and audio
// type) to the source's.
class MatchSourceStream {
public:
    explicit MatchSourceStream(const Source& source) : m_source(source) {}
    bool operator()(const Stream& stream) const;

private:
    const Source& m_source;
};

// The element of [first, last) for which f(0, element) is highest, the earliest on a tie; last
// for an empty range.
template <class Iterator, class Function>
Iterator select(Iterator first, Iterator last, Function f) {
    Iterator best = last;
    unsigned bestValue = 0;
    for (Iterator it = first; it != last; ++it) {
        unsigned value = f(0u, *it);
        if (best == last || value > bestValue) {
            best = it;
            bestValue = value;
        }
    }
    return best;
}

}  // namespace Audio

class AudioSelector {
public:
    AudioSelector() {}

    void setPreference(const Audio::Preferences& preferences) { m_preferences = preferences; }
    void getPreference(Audio::Preferences& preferences) const { preferences = m_preferences; }
    const Audio::Preferences& preferences() const { return m_preferences; }
    void setCountry(CountryCode country) { m_preferences.setCountry(country); }

    // The best stream's best language as a source (flags clear); the default source (PID 8192)
    // for an empty range.
    Audio::Source selectDefaultStreamSource(const Audio::Stream* first, const Audio::Stream* last) const;
    // The first stream of the range that MatchSourceStream accepts, or last.
    const Audio::Stream* matchStream(const Audio::Source& source, const Audio::Stream* first, const Audio::Stream* last) const;
    // The first language of languages equal (code and audio type) to the source's, or its end.
    const Audio::Iso639::Language* matchLanguage(const Audio::Source& source, const Audio::Iso639::VectorOfLanguage& languages) const;

private:
    Audio::Preferences m_preferences;
};

#endif
