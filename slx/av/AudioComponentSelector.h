// AudioComponentSelector: the service runner's choice of the audio elementary stream to play from
// the stream store, given the PID and language it was asked for, with a fallback chain: the
// source the viewer selected, then the stream and language the preferences choose, then the
// first stream. The selector is a copy of the audio interface's and the source its selection
// (the default source, PID 8192, when none).
#ifndef SLX_AV_AUDIOCOMPONENTSELECTOR_H
#define SLX_AV_AUDIOCOMPONENTSELECTOR_H

#include "slx/av/AudioSelector.h"
#include "slx/av/AudioStreamStore.h"
#include "slx/tables/ServiceComponent.h"

class AudioIF;
class PMT;

class AudioComponentSelector {
public:
    explicit AudioComponentSelector(const AudioSelector& selector) : m_selector(selector) {}

    void setSource(const Audio::Source& source) { m_source = source; }

    // The stream to play, or the store's end when the store is empty (nothing changes then) or
    // nothing matches without fallback. "Find (P, L)" below is the first stream whose PID is P
    // (a valid PID) and, unless L is the empty code, whose offered languages have code L:
    //  1. find (pid, language); when found, or without fallback, stop here;
    //  2. with a selected source: language := its language and find it; failing that, and without
    //     a selected source: language := that of the preferences' choice D and find D;
    //  3. failing all that, the first stream.
    // A chosen stream's PID goes to pid; an empty language becomes its first offered language.
    const Audio::Stream* select(unsigned& pid, LanguageCode& language, const AudioStreamStore& store, bool fallback) const;

    // The audio component of a PMT for a request, chosen as a live service chooses it: the audio
    // interface's stream store refilled from the PMT under its audio-streams mutex (the languages
    // offered to the viewer become the PMT's), the request matched against the PMT, and failing
    // that the stream the viewer's selection and preferences choose, untagged and marked chosen,
    // completed from the PMT. working holds what is known beforehand and the result; it stays as
    // given when no stream is found.
    static void chooseFromPmt(AudioIF& audio, const PMT& pmt, const ServiceComponent& request, ServiceComponent& working);

private:
    static const Audio::Stream* find(const AudioStreamStore& store, unsigned pid, const LanguageCode& language);

    const AudioSelector& m_selector;
    Audio::Source m_source;
};

#endif
