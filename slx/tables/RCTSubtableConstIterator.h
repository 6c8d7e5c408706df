// RCTSubtableConstIterator: the entries of a related content table (one per section), with the
// extraction of a link's booking information and the gathering of an icon's bytes.
#ifndef SLX_RCTSUBTABLECONSTITERATOR_H
#define SLX_RCTSUBTABLECONSTITERATOR_H

#include "slx/tables/RCTIconInfo.h"
#include "slx/tables/RCTLinkInfo.h"
#include "slx/tables/SubtableConstIterator.h"
#include "utilities/GrowableBuffer.h"

#include <utility>

class RCTSubtableConstIterator : public SubtableConstIterator {
public:
    RCTSubtableConstIterator() {}
    RCTSubtableConstIterator(const SubtableConstIterator& other) : SubtableConstIterator(other) {}
    RCTSubtableConstIterator(SectionConstIterator iterator, const CountedPointerOfSection& section, const Subtable* subtable)
        : SubtableConstIterator(std::move(iterator), section, subtable) {}

    // link_count (byte 10 of the entry).
    unsigned linkCount() const;
    // Fills info from link n when it is a media URI link of classification scheme 2 and term 2
    // (a programme) or 5 (a series): its term, URI, promotional texts (appended to info's
    // texts), the event name of its short event descriptor, and its icon id and default icon
    // flag. False for any other link or a link that is not there.
    bool getLinkInfo(unsigned n, RCTLinkInfo& info) const;
    // Gathers the bytes of icon iconId (first from the image icon descriptors of the qualifying
    // links, then from the entry's own loop) into the caller's buffer and fills the icon fields
    // of info. True when the icon is complete; false when it is not here, still incomplete, or
    // its broadcast file could not be fetched (the buffer then cleared).
    bool getIconInfo(unsigned iconId, GrowableBuffer& buffer, RCTIconInfo& info) const;
};

#endif
