/*
 * Scores streams and languages against one preference set and finds the stream or language that a
 * given source names. A stream's score needs its best language first, and the default choice looks
 * that language up again with the same rule, so the source returned names the language that earned
 * the score. Only weightings on the active lists are visited.
 */
#include "slx/av/AudioSelector.h"

namespace Audio {

namespace Iso639 {

unsigned LanguageScore::operator()(unsigned sum, const Language& language) const {
    for (const LanguageWeighting* weighting : m_preferences.activeLanguageWeightings) {
        if (weighting->accepts(language)) sum += static_cast<unsigned>(*weighting);
    }
    return sum;
}

}  // namespace Iso639

unsigned StreamScore::bestLanguage(const Iso639::VectorOfLanguage& languages) const {
    // Each language is scored from 0, since the stream's own weights would add the same amount to
    // all of them and not change the order.
    const Iso639::Language* best = select(languages.begin(), languages.end(), Iso639::LanguageScore(m_preferences));
    // Position 0 is also the answer for an empty list, so a caller must know the list has an entry
    // before using it as an index.
    return best == languages.end() ? 0u : languages.idx(best);
}

// With the default preferences, an MPEG stream offering the wanted language with undefined audio
// type gets 32 from the stream tests and 16+8 from the language tests, 56 in all, plus 4 if that
// is also the country's main language.
unsigned StreamScore::operator()(unsigned sum, const Stream& stream) const {
    for (const StreamWeighting* weighting : m_preferences.activeStreamWeightings) {
        if (weighting->accepts(stream)) sum += static_cast<unsigned>(*weighting);
    }
    Iso639::VectorOfLanguage languages = stream.languages();
    if (languages.empty()) return sum;
    return Iso639::LanguageScore(m_preferences)(sum, languages[bestLanguage(languages)]);
}

bool MatchSourceStream::operator()(const Stream& stream) const {
    // PID and type are compared first, which spares building the language list for streams that
    // cannot match.
    if (stream.pid != m_source.pid() || stream.type != m_source.streamType()) return false;
    Iso639::Language wanted(m_source.language(), m_source.audioType());
    Iso639::VectorOfLanguage languages = stream.languages();
    for (const Iso639::Language& language : languages) {
        if (Iso639::LanguageEqualFunctor()(language, wanted)) return true;
    }
    return false;
}

}  // namespace Audio

Audio::Source AudioSelector::selectDefaultStreamSource(const Audio::Stream* first, const Audio::Stream* last) const {
    Audio::StreamScore score(m_preferences);
    const Audio::Stream* best = Audio::select(first, last, score);
    if (best == last) return Audio::Source();
    Audio::Iso639::VectorOfLanguage languages = best->languages();
    // Indexing without a check is sound because Stream::languages() gives at least one entry.
    const Audio::Iso639::Language& language = languages[score.bestLanguage(languages)];
    return Audio::Source(Audio::LanguageSource(language.audioType, language.code),
                         Audio::StreamSource(best->pid, best->type, best->channelInfo));
}

const Audio::Stream* AudioSelector::matchStream(const Audio::Source& source, const Audio::Stream* first,
                                                const Audio::Stream* last) const {
    Audio::MatchSourceStream match(source);
    for (const Audio::Stream* it = first; it != last; ++it) {
        if (match(*it)) return it;
    }
    return last;
}

// The result points into the caller's array and is valid only as long as that array is. When two
// entries have the same code and audio type, the earlier one is returned, whatever channel each is
// on.
const Audio::Iso639::Language* AudioSelector::matchLanguage(const Audio::Source& source,
                                                            const Audio::Iso639::VectorOfLanguage& languages) const {
    Audio::Iso639::Language wanted(source.language(), source.audioType());
    for (const Audio::Iso639::Language& language : languages) {
        if (Audio::Iso639::LanguageEqualFunctor()(language, wanted)) return &language;
    }
    return languages.end();
}
