// PMT: the programme map table of one programme (table id 0x02, table id extension the
// program_number, on the PMT PID): its PCR PID, programme descriptors and elementary streams.
// The PMT hub builds one per programme and shares it, complete and unchanging, with its
// clients; they read it through the operations below and the stream iterator.
#ifndef SLX_PMT_H
#define SLX_PMT_H

#include "slx/descriptors/Descriptor.h"
#include "slx/descriptors/DescriptorList.h"
#include "slx/tables/PMTSubtableConstIterator.h"
#include "slx/tables/Subtable.h"
#include "utilities/CountedPointer.h"

class PMT : public Subtable {
public:
    enum : unsigned {
        TABLE_ID = 0x02,
        NO_PID = 8192,
        CA_TAG = 0x09,
        CA_CONTAINER_TAG = 0x65,
        RELATED_CONTENT_TAG = 0x74
    };

    PMT(unsigned pmtPid, unsigned programNo);
    ~PMT() override;

    unsigned memoryUsage() const override { return Subtable::memoryUsage() + static_cast<unsigned>(sizeof(PMT)); }
    bool addressMatches(const AnySection& section) const override { return ourPMTAddress(section); }
    Section* makeSection(const RawSection& section) override;

    unsigned programNo() const { return address().tidxt(); }
    static unsigned programNo(const AnySection& section) { return section.tidxt(); }

    // A current section with the long syntax and table id 0x02 (the PID is not tested).
    static bool validPMTSection(const AnySection& section);
    // A valid PMT section of this programme (the PID is not compared).
    bool ourPMTAddress(const AnySection& section) const;

    PMTSubtableConstIterator begin() const;
    PMTSubtableConstIterator end() const { return PMTSubtableConstIterator(); }

    // PCR_PID of the first held section; NO_PID when none is held.
    unsigned pcrPid() const;
    // The programme descriptors of the first held section (empty when none is held).
    DescriptorList programmeDescriptors() const;
    // The n-th CA descriptor of the programme loop (see caWalk); null view when none.
    Descriptor caSystemDescriptor(unsigned n) const;
    // The first related content descriptor (0x74) of the programme loop; null view when none.
    Descriptor relatedContentDescriptor() const;
    // The first NorDig content protection descriptor (0xA0); null view when none.
    Descriptor nordigContentProtectionDescriptor() const;
    // The first descriptor with the tag in the scope of the private data specifier.
    Descriptor privateDescriptor(unsigned char tag, unsigned privateDataSpecifier) const;

    // The CA walk of a loop: the n-th step, each step taking the next descriptor with tag 0x65
    // from the position, or failing that the next with tag 0x09; null view when a step fails.
    static Descriptor caWalk(const DescriptorList& list, unsigned n);
};

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfPMT, PMT);

#endif
