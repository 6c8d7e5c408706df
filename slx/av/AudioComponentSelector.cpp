/*
 * Picks the audio stream for a service and writes it into a service component. chooseFromPmt
 * copies the selector and the viewer's source out of the audio interface, refills the shared
 * stream store from the PMT, and runs select on it only as a fallback for a request that the PMT
 * does not match. Inside, find reports a miss as null, which select turns into the store's end for
 * its callers.
 */
#include "slx/av/AudioComponentSelector.h"

#include "slx/av/AudioIF.h"
#include "slx/av/AudioStreamPmtParser.h"
#include "slx/tables/ServiceComponentPmtMatcher.h"
#include "utilities/ZidadMutex.h"

namespace {

bool isEmptyCode(const LanguageCode& code) { return code == LanguageCode(""); }

}  // namespace

const Audio::Stream* AudioComponentSelector::find(const AudioStreamStore& store, unsigned pid, const LanguageCode& language) {
    // A request without a PID finds nothing here, even if its language is on offer, and so depends
    // on the fallback.
    if (pid >= AUDIO_NO_PID) return nullptr;
    for (const Audio::Stream& stream : store) {
        if (stream.pid != pid) continue;
        if (isEmptyCode(language)) return &stream;
        Audio::Iso639::VectorOfLanguage languages = stream.languages();
        for (const Audio::Iso639::Language& offered : languages) {
            // A language that does not fit moves on to the next stream: with PID 101 in English
            // and 102 in French, asking for 101 in French finds neither.
            if (offered.code == language) return &stream;
        }
    }
    return nullptr;
}

const Audio::Stream* AudioComponentSelector::select(unsigned& pid, LanguageCode& language, const AudioStreamStore& store,
                                                    bool fallback) const {
    if (store.size() == 0) return store.end();
    const Audio::Stream* chosen = find(store, pid, language);
    if (chosen == nullptr && fallback) {
        if (m_source.pid() != AUDIO_NO_PID) {
            language = m_source.language();
            chosen = find(store, m_source.pid(), m_source.language());
        }
        if (chosen == nullptr) {
            Audio::Source preferred = m_selector.selectDefaultStreamSource(store.begin(), store.end());
            language = preferred.language();
            chosen = find(store, preferred.pid(), preferred.language());
        }
        if (chosen == nullptr) chosen = store.begin();
    }
    if (chosen == nullptr) return store.end();
    pid = chosen->pid;
    if (isEmptyCode(language)) language = chosen->languages()[0].code;
    return chosen;
}

void AudioComponentSelector::chooseFromPmt(AudioIF& audio, const PMT& pmt, const ServiceComponent& request, ServiceComponent& working) {
    AudioSelector selectorCopy;
    audio.getAudioSelectorCopy(selectorCopy);
    AudioComponentSelector selector(selectorCopy);
    selector.setSource(audio.getSelectedSource());
    // Taken after the selector and source are fetched, since both of those calls lock the audio
    // mutex themselves. It is held to the end because stream points into the store.
    ZidadMutexLock lock(audio.getAudioStreamsMutex());
    AudioStreamStore& store = audio.getAudioStreams();
    store.removeStreams();
    AudioStreamPmtParser(store).parse(pmt);
    ServiceComponentPmtMatcher matcher;
    bool matched = matcher.matchComponent(pmt, request, working);
    unsigned pid = working.pid;
    LanguageCode language = working.language;
    // pid and language are local copies, so working is untouched until a fallback stream is known.
    const Audio::Stream* stream = selector.select(pid, language, store, !matched);
    if (matched || stream == nullptr || stream == store.end()) return;
    working.type = ServiceComponent::AUDIO;
    working.componentTag = ServiceComponent::UNTAGGED;
    working.autoSelected = true;
    working.pid = pid;
    working.language = language;
    ServiceComponent completed;
    // The second match looks the chosen PID up in the PMT to fill in the rest; without one,
    // working keeps the values set above.
    if (!matcher.matchComponent(pmt, working, completed)) return;
    working = completed;
    // Set again, because the assignment has just replaced the whole component.
    working.autoSelected = true;
}
