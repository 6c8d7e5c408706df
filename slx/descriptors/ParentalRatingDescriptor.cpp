#include "slx/descriptors/ParentalRatingDescriptor.h"

#include "slx/descriptors/DescriptorCountry.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("slx/parentalratingdescriptor", false);

const CountryCode AUSTRALIA = 1;
const CountryCode FRANCE = 4;
const CountryCode SPAIN = 11;
const CountryCode SWEDEN = 12;

const unsigned ENTRY_LENGTH = 4;
const unsigned RATING_1F = 0x1F;
}  // namespace

// Walks the whole 4-byte entries; a partial entry at the end ends the walk.
bool ParentalRatingDescriptor::parentalRatingByte(CountryCode country, CountryCode& foundCountry, unsigned char& rating,
                                                  bool exactOnly) const {
    bool haveFirst = false;
    CountryCode firstCountry = CountryIF::OTHER;
    unsigned char firstRating = 0;
    for (unsigned p = 2; holds(p, ENTRY_LENGTH); p += ENTRY_LENGTH) {
        CountryCode entryCountry = DescriptorCountry::read(readerFrom(p));
        unsigned char entryRating = static_cast<unsigned char>(byteAt(p + 3));
        if (entryCountry == country) {
            foundCountry = country;
            rating = entryRating;
            return true;
        }
        if (!haveFirst) {
            haveFirst = true;
            firstCountry = entryCountry;
            firstRating = entryRating;
        }
    }
    if (exactOnly || !haveFirst) return false;
    foundCountry = firstCountry;
    rating = firstRating;
    return true;
}

unsigned ParentalRatingDescriptor::rawParentalRating(unsigned, CountryCode country, bool exactOnly) const {
    CountryCode found = CountryIF::OTHER;
    unsigned char rating = 0;
    return parentalRatingByte(country, found, rating, exactOnly) ? rating : 0u;
}

ParentalRatingCode ParentalRatingDescriptor::parentalRating(unsigned, CountryCode country, unsigned, bool exactOnly) const {
    CountryCode found = CountryIF::OTHER;
    unsigned char rating = 0;
    if (!parentalRatingByte(country, found, rating, exactOnly)) return PARENTAL_RATING_NOT_APPLICABLE;
    return convertForReceiver(country, ratingOfByte(found, rating));
}

ParentalRatingCode ParentalRatingDescriptor::ratingOfByte(CountryCode entryCountry, unsigned rating) {
    switch (entryCountry) {
        case FRANCE:
            switch (rating) {
                case 7:
                    return 10;
                case 9:
                    return 12;
                case 13:
                    return 16;
                case 15:
                    return 18;
                case 16:
                    return 0;
                case 17:
                    return 4;
                default:
                    return PARENTAL_RATING_NOT_APPLICABLE;
            }
        case SPAIN:
            switch (rating) {
                case 0:
                    return 0;
                case 4:
                    return 7;
                case 10:
                    return 13;
                case 15:
                    return 18;
                case RATING_1F:
                    return PARENTAL_RATING_BYTE_1F;
                default:
                    return PARENTAL_RATING_NOT_APPLICABLE;
            }
        case SWEDEN:
            if (rating >= 1 && rating <= 4) return 4;
            if (rating >= 5 && rating <= 8) return 8;
            if (rating >= 9 && rating <= 15) return 12;
            return PARENTAL_RATING_NOT_APPLICABLE;
        case AUSTRALIA:
            if (rating <= 1) return 0;
            if (rating <= 13) return PARENTAL_RATING_AUSTRALIA_FIRST + (rating - 2) / 2;
            if (rating == 14) return 126;
            if (rating == 15) return PARENTAL_RATING_AUSTRALIA_LAST;
            return PARENTAL_RATING_NOT_APPLICABLE;
        default:
            if (rating == 0) return 0;
            if (rating <= 15) return rating + 3;
            if (rating == RATING_1F) return PARENTAL_RATING_BYTE_1F;
            return PARENTAL_RATING_NOT_APPLICABLE;
    }
}

ParentalRatingCode ParentalRatingDescriptor::convertForReceiver(CountryCode receiverCountry, ParentalRatingCode code) {
    switch (receiverCountry) {
        case FRANCE:
            if (code == 0) return 0;
            if (code == 4) return PARENTAL_RATING_FRANCE_ALL;
            if (code >= 5 && code <= 10) return 10;
            if (code == 11 || code == 12) return 12;
            if (code >= 13 && code <= 16) return 16;
            if (code >= 17 && code <= 19) return 18;
            return PARENTAL_RATING_NOT_APPLICABLE;
        case SPAIN:
            if (code == 0) return 0;
            if (code >= 4 && code <= 7) return 7;
            if (code >= 8 && code <= 13) return 13;
            if (code >= 14 && code <= 18) return 18;
            if (code == 19) return PARENTAL_RATING_SPAIN_X;
            return PARENTAL_RATING_NOT_APPLICABLE;
        case SWEDEN:
            if (code == 0 || (code >= 4 && code <= 7)) return PARENTAL_RATING_SWEDEN_FIRST;
            if (code >= 8 && code <= 11) return 131;
            if (code >= 12 && code <= 19) return PARENTAL_RATING_SWEDEN_LAST;
            return PARENTAL_RATING_NOT_APPLICABLE;
        default:
            return code;
    }
}
