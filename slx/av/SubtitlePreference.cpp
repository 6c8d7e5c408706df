/*
 * Compares subtitle and teletext preferences by value, and turns a teletext language group into a
 * ready weighted preference. The group table feeds both a plain lookup by position and the built
 * preference, so the two agree on the order of languages.
 */
#include "slx/av/SubtitlePreference.h"

namespace {

// Position by group, as the teletext language group table lists them.
const char* const kGroups[TeletextPreference::GROUPS][TeletextPreference::LANGUAGES] = {
    {"eng", "ger", "swe", "ita", "fre", "esp", "tur", "eng"},
    {"pol", "ger", "est", "lit", "fre", "slv", "cze", "rum"},
    {"eng", "ger", "est", "lit", "rus", "ukr", "cze", "eng"},
    {"eng", "ger", "swe", "ita", "fre", "esp", "tur", "gre"},
    {"are", "eng", "eng", "eng", "arf", "heb", "eng", "ara"},
};

// Compares position by position, so the same languages in another order count as different.
template <unsigned N>
bool sameLanguages(const PreferenceLanguage (&a)[N], const PreferenceLanguage (&b)[N]) {
    for (unsigned i = 0; i < N; ++i) {
        if (!(a[i] == b[i])) return false;
    }
    return true;
}

}  // namespace

bool SubtitlePreference::operator==(const SubtitlePreference& o) const {
    for (unsigned i = 0; i < DISPLAY_RATIO_TYPES; ++i) {
        if (displayRatio[i] != o.displayRatio[i]) return false;
    }
    return sameLanguages(languages, o.languages) && mainLanguage == o.mainLanguage && firstStream == o.firstStream &&
           dvbStream == o.dvbStream && teletextStream == o.teletextStream && normalContent == o.normalContent &&
           hardOfHearingContent == o.hardOfHearingContent;
}

bool TeletextPreference::operator==(const TeletextPreference& o) const {
    return sameLanguages(languages, o.languages) && mainLanguage == o.mainLanguage && initialPage == o.initialPage &&
           firstStream == o.firstStream;
}

const char* TeletextPreference::groupLanguage(TeletextLanguageGroup group, unsigned position) {
    if (group < 0 || group >= GROUPS || position >= LANGUAGES) return nullptr;
    return kGroups[group][position];
}

// An unknown group falls back to group 0 here, whereas groupLanguage answers null for it.
TeletextPreference TeletextPreference::forGroup(TeletextLanguageGroup group) {
    TeletextPreference preference;
    if (group < 0 || group >= GROUPS) group = 0;
    // Weights run 256, 128 and so on down to 2, together 510, so the main language's 512 outweighs
    // them all; 512 + 510 + 1 is 1023, so the initial page's 1024 outweighs everything else
    // combined. A language listed twice earns both weights: "eng" in group 0 gets 256 + 2 = 258.
    int32_t weight = 256;
    for (unsigned i = 0; i < LANGUAGES; ++i, weight /= 2) {
        preference.languages[i].language = LanguageCode(kGroups[group][i]);
        preference.languages[i].weight = weight;
    }
    preference.mainLanguage = 512;
    preference.initialPage = 1024;
    preference.firstStream = 1;
    return preference;
}
