// PAT: the programme association table of one transport stream (PID 0, table id 0x00, table
// id extension the transport_stream_id): every programme number with the PID of its PMT.
#ifndef SLX_PAT_H
#define SLX_PAT_H

#include "slx/tables/PATSubtableConstIterator.h"
#include "slx/tables/Subtable.h"
#include "utilities/CountedPointer.h"

class PAT : public Subtable {
public:
    enum : unsigned { PID = 0, TABLE_ID = 0x00 };

    explicit PAT(unsigned transportStreamId);
    ~PAT() override;

    unsigned memoryUsage() const override { return Subtable::memoryUsage() + static_cast<unsigned>(sizeof(PAT)); }
    bool addressMatches(const AnySection& section) const override { return ourPATAddress(section); }
    Section* makeSection(const RawSection& section) override;

    unsigned transportStreamId() const { return address().tidxt(); }
    static unsigned transportStreamId(const AnySection& section) { return section.tidxt(); }

    // A current section with the long syntax, on PID 0, table id 0x00.
    static bool validPATSection(const AnySection& section);
    // A valid PAT section of this table's transport stream.
    bool ourPATAddress(const AnySection& section) const;

    PATSubtableConstIterator begin() const;
    PATSubtableConstIterator end() const { return PATSubtableConstIterator(); }
};

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfPAT, PAT);

#endif
