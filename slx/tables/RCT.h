// RCT: the related content table of one service (table id 0x76, ETSI TS 102 323; the table id
// extension is the service id), on the PID of a stream that carries a related content
// descriptor: links from the service's programmes to trailers and series that can be booked,
// with promotional texts and icons. The RCT hub builds and caches it; the related content
// client reads it through the iterator. Bit 6 of byte 1 of a section set says the table applies
// to any service.
#ifndef SLX_RCT_H
#define SLX_RCT_H

#include "slx/tables/RCTSubtableConstIterator.h"
#include "slx/tables/Subtable.h"
#include "utilities/CountedPointer.h"
#include "utilities/GrowableBuffer.h"
#include "utilities/QuoltString.h"
#include "utilities/UString.h"

class AnyRCTIconFetcher;

class RCT : public Subtable {
public:
    enum : unsigned { TABLE_ID = 0x76 };

    RCT(unsigned pid, unsigned serviceId, bool ignoreServiceId);
    ~RCT() override;

    unsigned memoryUsage() const override { return Subtable::memoryUsage() + static_cast<unsigned>(sizeof(RCT)); }
    bool addressMatches(const AnySection& section) const override { return ourRCTAddress(section); }
    Section* makeSection(const RawSection& section) override;

    unsigned serviceId() const { return address().tidxt(); }
    static unsigned serviceId(const AnySection& section) { return section.tidxt(); }
    // Bit 6 of byte 1 of a section: whether its table applies to any service.
    static bool ignoreServiceId(const AnySection& section);
    bool ignoreServiceId() const { return m_ignoreServiceId; }

    // A current long-form section of table id 0x76 that arrived on pid.
    static bool validRCTSection(const AnySection& section, unsigned pid);
    // A valid section on our PID of our service.
    bool ourRCTAddress(const AnySection& section) const;

    RCTSubtableConstIterator begin() const;
    RCTSubtableConstIterator end() const { return RCTSubtableConstIterator(); }

    // Installs the reader of icons broadcast as carousel files; returns the previous one.
    static AnyRCTIconFetcher* registerIconFetcher(AnyRCTIconFetcher* fetcher);
    // The carousel reference fetched for an icon URL: a "dvb:" URL becomes a "DSM:" reference
    // (origin "//" when it has no path; a path holding '$' and '/' is cut to what follows its
    // first '/'); empty for any other URL.
    static quolt::String iconReference(const UString& url);
    // Appends the bytes of the icon file the URL names; false when the URL is not a "dvb:" URL,
    // no fetcher is installed, or the fetch fails.
    static bool fetchIconFile(const UString& url, GrowableBuffer& buffer);

private:
    unsigned m_pid;
    bool m_ignoreServiceId;
};

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfRCT, RCT);

#endif
