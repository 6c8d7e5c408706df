// SubtitlePreference and TeletextPreference: the weighted language and stream preferences that the
// control API hands to the subtitle and teletext interfaces. The selectors there score each
// available stream as the sum of the weights that apply to it (each language entry equal to the
// stream's language adds its weight) and take the highest score, the earlier stream on equal
// scores; the teletext selector chooses nothing when every score is 0.
//
// Also the teletext language groups: for each of the five groups the eight languages that a group
// preference names, the most preferred first.
#ifndef SLX_AV_SUBTITLEPREFERENCE_H
#define SLX_AV_SUBTITLEPREFERENCE_H

#include "slx/core/LanguageCode.h"

#include <cstdint>

// The subtitle content the viewer prefers: 1 normal subtitles, 2 for the hard of hearing.
typedef int SubtitlingTypeContent;
enum : SubtitlingTypeContent { SUBTITLING_CONTENT_NORMAL = 1, SUBTITLING_CONTENT_HARD_OF_HEARING = 2 };

// A teletext language group, 0 to 4.
typedef int TeletextLanguageGroup;

struct PreferenceLanguage {
    LanguageCode language = LanguageCode("und");
    int32_t weight = 0;
    bool operator==(const PreferenceLanguage& o) const { return language == o.language && weight == o.weight; }
};

struct SubtitlePreference {
    enum { LANGUAGES = 8, DISPLAY_RATIO_TYPES = 5 };
    // Every language "und", every weight 0.
    PreferenceLanguage languages[LANGUAGES];
    int32_t mainLanguage = 0;           // a stream in the country's main language
    int32_t firstStream = 0;            // the first stream of the list
    int32_t dvbStream = 0;
    int32_t teletextStream = 0;
    int32_t normalContent = 0;
    int32_t hardOfHearingContent = 0;   // content type 2
    int32_t displayRatio[DISPLAY_RATIO_TYPES] = {0, 0, 0, 0, 0};

    bool operator==(const SubtitlePreference& o) const;
    bool operator!=(const SubtitlePreference& o) const { return !(*this == o); }
};

struct TeletextPreference {
    enum { LANGUAGES = 8 };
    PreferenceLanguage languages[LANGUAGES];
    int32_t mainLanguage = 0;  // the country's main language
    int32_t initialPage = 0;   // teletext type 1
    int32_t firstStream = 0;

    bool operator==(const TeletextPreference& o) const;
    bool operator!=(const TeletextPreference& o) const { return !(*this == o); }

    enum { GROUPS = 5 };
    // The language at a position (0 the most preferred, to 7) of a group; null out of range. The
    // codes are the group table's as written, "esp", "are" and "arf" included.
    static const char* groupLanguage(TeletextLanguageGroup group, unsigned position);
    // The preference of a group: its languages weighted 256 halving per position, main language
    // 512, initial page 1024, first stream 1.
    static TeletextPreference forGroup(TeletextLanguageGroup group);
};

#endif
