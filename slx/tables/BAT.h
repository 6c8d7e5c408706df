// BAT: the bouquet association table of one bouquet (table id 0x4A on PID 0x11): the bouquet
// descriptor loop (names, private data specifier, linkages) and the transport streams of the
// bouquet with their descriptor loops (service lists, the D-Smart platform's channel numbers).
#ifndef SLX_BAT_H
#define SLX_BAT_H

#include "slx/tables/BATSubtableConstIterator.h"
#include "slx/descriptors/Descriptor.h"
#include "slx/tables/Subtable.h"
#include "utilities/CountedPointer.h"

class BAT : public Subtable {
public:
    enum : unsigned {
        TABLE_ID = 0x4A,
        PID = 0x11,
        BOUQUET_NAME_TAG = 0x47,
        MULTILINGUAL_BOUQUET_NAME_TAG = 0x5C,
        PRIVATE_DATA_SPECIFIER_TAG = 0x5F,
        LINKAGE_TAG = 0x4A
    };

    BAT(unsigned pid, unsigned bouquetId);
    ~BAT() override;

    unsigned memoryUsage() const override { return Subtable::memoryUsage() + static_cast<unsigned>(sizeof(BAT)); }
    bool addressMatches(const AnySection& section) const override { return ourBATAddress(section); }
    Section* makeSection(const RawSection& section) override;

    unsigned bouquetId() const { return address().tidxt(); }
    static unsigned bouquetId(const AnySection& section) { return section.tidxt(); }
    // A current long-form section of table id 0x4A that arrived on pid.
    static bool validBATSection(const AnySection& section, unsigned pid);
    // A valid section on our PID of our bouquet.
    bool ourBATAddress(const AnySection& section) const;

    BATSubtableConstIterator begin() const;
    BATSubtableConstIterator end() const { return BATSubtableConstIterator(); }

    // Lookups in the bouquet loop of the first held section.
    Descriptor bouquetNameDescriptor() const;
    Descriptor multilingualBouquetNameDescriptor() const;
    Descriptor privateDataSpecifierDescriptor() const;
    Descriptor linkageDescriptor(unsigned n) const;

    // Lookups over the bouquet loops of all held sections, counting across them.
    Descriptor descriptor(unsigned tag, unsigned n) const;
    Descriptor privateDescriptor(unsigned tag, unsigned specifier, unsigned n) const;

private:
    unsigned m_pid;
};

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfBAT, BAT);

#endif
