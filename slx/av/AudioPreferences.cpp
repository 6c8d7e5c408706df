/*
 * Ties each weighting of a preference set to the test it weighs and to one of the set's two active
 * lists, one for language tests and one for stream tests. That wiring has to be in place before a
 * weight is assigned, so the copy constructor and the one with default weights both start from the
 * protected constructor. Assignment carries over only numbers, codes and the country, which keeps
 * a copy from pointing into the set it was made from.
 */
#include "slx/av/AudioPreferences.h"

namespace Audio {

AnyPreferences::AnyPreferences() {
    for (unsigned i = 0; i < LANGUAGE_CODES; ++i) {
        // The test keeps the address of the code, not its value, so a caller can change
        // languageCodes[i].code later without wiring anything again.
        languageCodePredicates[i].setEntry(&languageCodes[i].code);
        languageCodes[i].code = "und";
        languageCodes[i].weighting.setPredicate(languageCodePredicates[i]);
        languageCodes[i].weighting.setActiveList(activeLanguageWeightings);
    }
    countryMainLanguage.setPredicate(countryPredicate);
    countryMainLanguage.setActiveList(activeLanguageWeightings);
    streamFirst.setPredicate(streamFirstPredicate());
    streamFirst.setActiveList(activeStreamWeightings);
    for (unsigned i = 0; i < STREAM_TYPES; ++i) {
        streamType[i].setPredicate(streamTypePredicate(i));
        streamType[i].setActiveList(activeStreamWeightings);
    }
    for (unsigned i = 0; i < AUDIO_TYPES; ++i) {
        languageAudioType[i].setPredicate(languageTypePredicate(i));
        languageAudioType[i].setActiveList(activeLanguageWeightings);
    }
    for (unsigned i = 0; i < AC3_CHANNEL_COUNTS; ++i) {
        ac3ChannelCount[i].setPredicate(streamChannelCountPredicate(i));
        ac3ChannelCount[i].setActiveList(activeStreamWeightings);
    }
    for (unsigned i = 0; i < AC3_SERVICE_TYPES; ++i) {
        // The index is the service type for places 0 to 7, while the last place, 8, stands for
        // service type 15.
        ac3ServiceType[i].setPredicate(streamServiceTypePredicate(i < 8 ? i : 15));
        ac3ServiceType[i].setActiveList(activeStreamWeightings);
    }
    for (unsigned i = 0; i < AAC_CHANNEL_CLASSES; ++i) {
        // Channel classes start at 1, so place 0 tests for class 1 and place 1 for class 2.
        aacChannelClass[i].setPredicate(aacStreamChannelCountPredicate(i + 1));
        aacChannelClass[i].setActiveList(activeStreamWeightings);
    }
}

AnyPreferences::AnyPreferences(const AnyPreferences& other) : AnyPreferences() { *this = other; }

AnyPreferences& AnyPreferences::operator=(const AnyPreferences& other) {
    // Self-assignment has to leave here, because the clears below would empty the lists of the
    // very set being read.
    if (this == &other) return *this;
    // Assigning through each weighting's own operator rebuilds the active lists from empty.
    activeLanguageWeightings.clear();
    activeStreamWeightings.clear();
    countryPredicate.setCountry(other.country());
    for (unsigned i = 0; i < LANGUAGE_CODES; ++i) {
        languageCodes[i].code = other.languageCodes[i].code;
        // The cast takes out the bare weight, so the target keeps the test and list its own
        // constructor gave it.
        languageCodes[i].weighting = static_cast<unsigned>(other.languageCodes[i].weighting);
    }
    countryMainLanguage = static_cast<unsigned>(other.countryMainLanguage);
    streamFirst = static_cast<unsigned>(other.streamFirst);
    for (unsigned i = 0; i < STREAM_TYPES; ++i) streamType[i] = static_cast<unsigned>(other.streamType[i]);
    for (unsigned i = 0; i < AUDIO_TYPES; ++i) languageAudioType[i] = static_cast<unsigned>(other.languageAudioType[i]);
    for (unsigned i = 0; i < AC3_CHANNEL_COUNTS; ++i) ac3ChannelCount[i] = static_cast<unsigned>(other.ac3ChannelCount[i]);
    for (unsigned i = 0; i < AC3_SERVICE_TYPES; ++i) ac3ServiceType[i] = static_cast<unsigned>(other.ac3ServiceType[i]);
    for (unsigned i = 0; i < AAC_CHANNEL_CLASSES; ++i) aacChannelClass[i] = static_cast<unsigned>(other.aacChannelClass[i]);
    return *this;
}

// Each weight is larger than all the smaller ones together (32 against 16+8+4+2+1 = 31), so a
// stronger test cannot be outvoted by weaker ones. An MPEG stream whose language passes no
// language test scores 32 and still beats an AC-3 stream with the wanted language, of undefined
// audio type and also the country's main one, at 16+8+4 = 28. Until a country is set its main
// language is "und", so an "und" language then earns both the 4 and the 2.
Preferences::Preferences(const LanguageCode& language) {
    streamType[AudioStreamTypes::MPEG] = 32;
    languageAudioType[ISO639_AUDIO_UNDEFINED] = 16;
    languageCodes[0].code = language;
    languageCodes[0].weighting = 8;
    countryMainLanguage = 4;
    languageCodes[1].code = "und";
    languageCodes[1].weighting = 2;
    streamFirst = 1;
}

}  // namespace Audio
