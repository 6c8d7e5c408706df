// Audio::Preferences: the weighted tests by which the receiver chooses a service's audio stream
// and language. Each weighting is a public member that callers set with "= weight"; the eight
// language-code entries hold the codes their tests compare with and are set directly.
//
// A stream scores the weights of the stream tests it passes plus the best score one of its
// languages reaches on the language tests (AudioSelector). Every weight is 0 after
// Preferences(); Preferences(language) is the default set for one language.
#ifndef SLX_AV_AUDIOPREFERENCES_H
#define SLX_AV_AUDIOPREFERENCES_H

#include "slx/av/AudioWeighting.h"

namespace Audio {

class AnyPreferences {
public:
    enum {
        LANGUAGE_CODES = 8,
        STREAM_TYPES = 9,        // AudioStreamType 0 to 8; types 9 and 10 have no weighting
        AUDIO_TYPES = 4,         // ISO 639 audio types 0 to 3
        AC3_CHANNEL_COUNTS = 5,  // 0 to 4
        AC3_SERVICE_TYPES = 9,   // 0 to 7, and 15 in the last place
        AAC_CHANNEL_CLASSES = 2  // classes 1 and 2
    };

    struct LanguageCodeEntry {
        LanguageCode code;  // "und" at construction
        LanguagePreference weighting;
    };

    // The country whose main language the country weighting looks for (0, no country, at first).
    void setCountry(CountryCode country) { countryPredicate.setCountry(country); }
    CountryCode country() const { return countryPredicate.country(); }

    VectorOfLanguageWeightingPtr activeLanguageWeightings;
    VectorOfStreamWeightingPtr activeStreamWeightings;
    Iso639::LanguageCountryMainPredicate countryPredicate;
    Iso639::LanguageCodePredicate languageCodePredicates[LANGUAGE_CODES];
    LanguageCodeEntry languageCodes[LANGUAGE_CODES];
    LanguagePreference countryMainLanguage;
    StreamPreference streamFirst;
    StreamPreference streamType[STREAM_TYPES];
    LanguagePreference languageAudioType[AUDIO_TYPES];
    StreamPreference ac3ChannelCount[AC3_CHANNEL_COUNTS];
    StreamPreference ac3ServiceType[AC3_SERVICE_TYPES];
    StreamPreference aacChannelClass[AAC_CHANNEL_CLASSES];

protected:
    AnyPreferences();
    // Copies weights, codes and country: the copy's weightings stay on its own tests and lists.
    AnyPreferences(const AnyPreferences& other);
    AnyPreferences& operator=(const AnyPreferences& other);
    ~AnyPreferences() {}
};

class Preferences : public AnyPreferences {
public:
    Preferences() {}
    // MPEG audio 32, audio type "undefined" 16, the language 8, the country's main language 4,
    // "und" 2, stream first 1.
    explicit Preferences(const LanguageCode& language);
    Preferences(const Preferences& other) : AnyPreferences(other) {}
    Preferences& operator=(const Preferences& other) {
        AnyPreferences::operator=(other);
        return *this;
    }
};

}  // namespace Audio

#endif
