/*
 * Works out which languages a stream offers, and on which channel, from its channel layout and its
 * two descriptor lists. Each branch adds at least one entry, which AudioSelector relies on when it
 * indexes the result.
 */
#include "slx/av/AudioStream.h"

namespace Audio {

Iso639::VectorOfLanguage Stream::languages() const {
    using Iso639::Language;
    Iso639::VectorOfLanguage out;
    // The second list counts only for dual mono; with another layout it is ignored.
    if (channelInfo == AUDIO_CHANNELS_DUAL_MONO) {
        if (!secondLanguages.empty()) {
            Iso639::push_back(out, firstLanguages, secondLanguages);
        } else if (firstLanguages.empty()) {
            Iso639::push_back(out, Iso639::undefinedLanguage(Language::FIRST_CHANNEL), Iso639::undefinedLanguage(Language::SECOND_CHANNEL));
        } else if (firstLanguages.size() == 1) {
            Iso639::push_back(out, firstLanguages[0], Iso639::undefinedLanguage(Language::SECOND_CHANNEL));
        } else if (firstLanguages.size() == 2) {
            Iso639::push_back(out, firstLanguages[0], firstLanguages[1]);
        } else {
            // Three or more languages cannot be split over two channels, so none is tied to one.
            Iso639::push_back(out, firstLanguages);
        }
    } else if (!firstLanguages.empty()) {
        Iso639::push_back(out, firstLanguages);
    } else {
        Iso639::push_back(out, Iso639::undefinedLanguage(Language::WHOLE_STREAM));
    }
    return out;
}

}  // namespace Audio
