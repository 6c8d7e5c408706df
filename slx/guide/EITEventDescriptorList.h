// EITEventDescriptorList: a read-only view of an event's descriptor loop in the two-byte-header
// form (4 uninterpreted bits, a 12-bit length, then the descriptors), with the look-ups the guide
// needs. It points into bytes owned by someone else (a record, or a section buffer) that must
// outlive it. A null view means no list; a view over a header whose length is 4,095 is null.
#ifndef SLX_EITEVENTDESCRIPTORLIST_H
#define SLX_EITEVENTDESCRIPTORLIST_H

#include "slx/core/CountryIF.h"
#include "slx/core/GenreCode.h"
#include "slx/core/LanguageCode.h"
#include "slx/core/ParentalRatingCode.h"
#include "slx/descriptors/ContentIdentifierDescriptor.h"
#include "slx/descriptors/Descriptor.h"
#include "slx/descriptors/DescriptorList.h"
#include "slx/guide/ExtendedEventDescription.h"
#include "utilities/QuoltString.h"

class EITEventDescriptorList {
public:
    enum : unsigned { HEADER = 2, REFUSED_LENGTH = 4095, MAXIMUM_VALID_LENGTH = 4093 };

    EITEventDescriptorList() : m_header(nullptr) {}
    explicit EITEventDescriptorList(const unsigned char* header)
        : m_header(header != nullptr && loopLength(header) == REFUSED_LENGTH ? nullptr : header) {}

    const unsigned char* body() const { return m_header; }
    // The 12-bit length plus the header; 0 for the null view.
    unsigned length() const { return m_header != nullptr ? loopLength(m_header) + HEADER : 0u; }
    bool isEmpty() const { return m_header == nullptr || loopLength(m_header) == 0; }
    // Non-null, a length of at most 4,093, and empty or tiled exactly by whole descriptors.
    bool isValid() const;
    // Both non-null and the other holds the same bytes over this list's length, header included.
    bool isSameAs(const EITEventDescriptorList& other) const;
    // The loop as a DescriptorList (invalid when this view is null, empty or malformed).
    DescriptorList list() const {
        return m_header != nullptr ? DescriptorList(m_header, m_header + length(), true) : DescriptorList();
    }

    // The n-th short event descriptor's event name and text, undecoded; empty when absent.
    quolt::String name(unsigned n = 0) const;
    quolt::String text(unsigned n = 0) const;
    // From the first content descriptor: the mapped genre; its first content byte and user byte;
    // its user byte. 0 without one.
    GenreCode genre(unsigned onid, CountryCode country, unsigned eitType) const;
    unsigned genre() const;
    unsigned smartSign() const;
    // From the first parental rating descriptor: the mapped rating (255 without one), the raw
    // rating byte for the country (0 without one).
    ParentalRatingCode parentalRating(unsigned onid, CountryCode country, unsigned eitType, bool exactOnly) const;
    unsigned rawParentalRating(unsigned onid, CountryCode country, bool exactOnly) const;
    // Whether the first CA identifier descriptor lists a CA system.
    bool conditionalAccessIdentifier() const;
    // The name id of the first preferred name identifier descriptor; 0 without one.
    unsigned preferredServiceNameId() const;
    // The n-th descriptor with the tag; the n-th after a private data specifier of value pds
    // (0: any); the n-th component descriptor. The null view when absent.
    Descriptor descriptor(unsigned tag, unsigned n = 0) const;
    Descriptor privateDescriptor(unsigned tag, unsigned pds, unsigned n = 0) const;
    Descriptor component(unsigned n = 0) const;
    // Event (0x0D) and extended event (0x0E) linkages: how many; the n-th linkage descriptor of
    // the loop when it is of one of those types, else the null view.
    unsigned numberOfEventLinkages() const;
    Descriptor eventLinkage(unsigned n) const;
    // Appends every content identifier descriptor's entries.
    void contentIdentifiers(ArrayOfContentIdentifier& out) const;
    // Adds the items and texts of the extended event descriptors in the language (all of them
    // with anyLanguage); true when an item or a non-empty text was taken.
    bool extendedEventDescription(ExtendedEventDescription& description, const LanguageCode& language, bool anyLanguage) const;

    static unsigned loopLength(const unsigned char* header) { return (header[0] & 0x0Fu) << 8 | header[1]; }

private:
    const unsigned char* m_header;
};

#endif
