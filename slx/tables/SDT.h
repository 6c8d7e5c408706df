// SDT: the service description table of one transport stream of one original network (table
// id 0x42 for the multiplex being received, 0x46 for another one; on PID 0x11). The SDT and
// BAT hub chooses the table object by transport stream and original network and shares it,
// complete and unchanging, with its clients, who walk its services with the iterator.
#ifndef SLX_SDT_H
#define SLX_SDT_H

#include "slx/tables/SDTSubtableConstIterator.h"
#include "slx/tables/Subtable.h"
#include "utilities/CountedPointer.h"

class SDT : public Subtable {
public:
    enum : unsigned { ACTUAL_TABLE_ID = 0x42, OTHER_TABLE_ID = 0x46, PID = 0x11 };

    SDT(unsigned pid, unsigned transportStreamId, unsigned originalNetworkId, bool actual);
    ~SDT() override;

    unsigned memoryUsage() const override { return Subtable::memoryUsage() + static_cast<unsigned>(sizeof(SDT)); }
    bool addressMatches(const AnySection& section) const override { return ourSDTAddress(section); }
    Section* makeSection(const RawSection& section) override;

    unsigned transportStreamId() const { return address().tidxt(); }
    unsigned originalNetworkId() const { return m_originalNetworkId; }

    // A current long-form section of table id 0x42 or 0x46 that arrived on pid.
    static bool validSDTSection(const AnySection& section, unsigned pid);
    static unsigned transportStreamId(const AnySection& section) { return section.tidxt(); }
    // Bytes 8-9 of the section; 0 for a section too short to hold them.
    static unsigned originalNetworkId(const AnySection& section);
    // A valid section on our PID with our table id and original network id. The transport
    // stream id is not compared: the hub picks the table by it before inserting.
    bool ourSDTAddress(const AnySection& section) const;

    SDTSubtableConstIterator begin() const;
    SDTSubtableConstIterator end() const { return SDTSubtableConstIterator(); }
    // The first entry of the service, in section order; end() when there is none.
    SDTSubtableConstIterator find(unsigned serviceId) const;
    unsigned runningStatus(const SDTSubtableConstIterator& it) const { return it.runningStatus(); }

private:
    unsigned m_originalNetworkId;
    unsigned m_pid;
};

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfSDT, SDT);

#endif
