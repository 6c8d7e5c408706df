// The content descriptor (tag 0x54): the genre of an event as content nibbles and a user byte
// (first item only), and its translation into the receiver's GenreCode: the broadcast
// country's first-stage table gives a genre, and when the receiver is in another country its
// second-stage table maps that genre onto its own.
#ifndef SLX_CONTENTDESCRIPTOR_H
#define SLX_CONTENTDESCRIPTOR_H

#include "slx/core/CountryIF.h"
#include "slx/descriptors/Descriptor.h"
#include "slx/core/GenreCode.h"

class ContentDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x54 };
    explicit ContentDescriptor(const Descriptor& d) : Descriptor(d) {}

    // Byte 2 * 256 + byte 3.
    unsigned genre() const { return byteAt(2) * 256u + byteAt(3); }
    unsigned genre_nibble_level1() const { return byteAt(2) >> 4; }
    unsigned smartSign() const { return byteAt(3); }
    // The genre for a receiver in receiverCountry of an event broadcast on originalNetworkId
    // (the EIT type does not change it).
    GenreCode genre(unsigned originalNetworkId, CountryCode receiverCountry, unsigned eitType) const;

    // The tables, for their tests: the first stage (nibble to genre) and the second stage
    // (genre to the receiver country's genre) of a country.
    static GenreCode firstStage(CountryCode broadcastCountry, unsigned nibble);
    static GenreCode secondStage(CountryCode receiverCountry, unsigned genre);
};

#endif
