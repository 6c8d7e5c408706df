// The parental rating descriptor (tag 0x55): per country (three letters) a rating byte. The
// receiver takes the entry of its own country (or, unless asked for an exact match, the first
// entry), reads the byte by the rules of that entry's country and converts the result to the
// receiver country's classification.
#ifndef SLX_PARENTALRATINGDESCRIPTOR_H
#define SLX_PARENTALRATINGDESCRIPTOR_H

#include "slx/core/CountryIF.h"
#include "slx/descriptors/Descriptor.h"
#include "slx/core/ParentalRatingCode.h"

class ParentalRatingDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x55 };
    explicit ParentalRatingDescriptor(const Descriptor& d) : Descriptor(d) {}

    // The rating byte of the entry of country, or (exactOnly false) of the first entry; false,
    // outputs untouched, when there is none.
    bool parentalRatingByte(CountryCode country, CountryCode& foundCountry, unsigned char& rating, bool exactOnly) const;
    // That byte, 0 when none applies (the original network id does not change it).
    unsigned rawParentalRating(unsigned originalNetworkId, CountryCode country, bool exactOnly) const;
    // The rating for a receiver in country; 255 when none applies.
    ParentalRatingCode parentalRating(unsigned originalNetworkId, CountryCode country, unsigned eitType, bool exactOnly) const;

    // The tables, for their tests: a rating byte read by the rules of the entry's country, and
    // a code converted to the receiver country's classification.
    static ParentalRatingCode ratingOfByte(CountryCode entryCountry, unsigned rating);
    static ParentalRatingCode convertForReceiver(CountryCode receiverCountry, ParentalRatingCode code);
};

#endif
