#include "slx/av/AudioComponentSelector.h"

namespace {

bool isEmptyCode(const LanguageCode& code) { return code == LanguageCode(""); }

}  // namespace

const Audio::Stream* AudioComponentSelector::find(const AudioStreamStore& store, unsigned pid, const LanguageCode& language) {
    if (pid >= AUDIO_NO_PID) return nullptr;
    for (const Audio::Stream& stream : store) {
        if (stream.pid != pid) continue;
        if (isEmptyCode(language)) return &stream;
        Audio::Iso639::VectorOfLanguage languages = stream.languages();
        for (const Audio::Iso639::Language& offered : languages) {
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
