// NIT: the network information table of one network (table id 0x40 for the network of the
// multiplex being received, 0x41 for another; the table id extension is the network id): the
// network's name and other network-wide descriptors, and its transport streams with their
// delivery parameters, channel numbers, target regions and private descriptors. The NIT hub
// builds it and shares it, complete and unchanging, with its readers.
#ifndef SLX_NIT_H
#define SLX_NIT_H

#include "slx/core/CountryIF.h"
#include "slx/descriptors/Descriptor.h"
#include "slx/tables/HDSimulcastServiceInformation.h"
#include "slx/tables/NITSubtableConstIterator.h"
#include "slx/tables/Subtable.h"
#include "utilities/CountedPointer.h"

class NIT : public Subtable {
public:
    enum : unsigned {
        ACTUAL_TABLE_ID = 0x40,
        OTHER_TABLE_ID = 0x41,
        PID = 0x10,
        NETWORK_NAME_TAG = 0x40,
        MULTILINGUAL_NETWORK_NAME_TAG = 0x5B,
        EACEM_STREAM_IDENTIFIER_TAG = 0x86,
        DEFAULT_AUTHORITY_TAG = 0x73,
        LINKAGE_TAG = 0x4A,
        EXTENSION_TAG = 0x7F,
        NETWORK_CHANGE_NOTIFY_EXTENSION = 0x07,
        MESSAGE_EXTENSION = 0x08,
        TARGET_REGION_EXTENSION = 0x09,
        TARGET_REGION_NAME_EXTENSION = 0x0A
    };

    NIT(unsigned pid, unsigned networkId, bool actual);
    ~NIT() override;

    unsigned memoryUsage() const override { return Subtable::memoryUsage() + static_cast<unsigned>(sizeof(NIT)); }
    bool addressMatches(const AnySection& section) const override { return ourNITAddress(section); }
    Section* makeSection(const RawSection& section) override;

    // A current long-form section of table id 0x40 or 0x41 that arrived on pid.
    static bool validNITSection(const AnySection& section, unsigned pid);
    static unsigned networkId(const AnySection& section) { return section.tidxt(); }
    unsigned networkId() const { return address().tidxt(); }
    // A valid section on our PID with our table id and network id.
    bool ourNITAddress(const AnySection& section) const;

    NITSubtableConstIterator begin() const;
    NITSubtableConstIterator end() const { return NITSubtableConstIterator(); }

    // Network-loop lookups over all held sections in section order, counting across them.
    Descriptor descriptor(unsigned tag, unsigned n) const;
    Descriptor networkNameDescriptor() const { return descriptor(NETWORK_NAME_TAG, 0); }
    Descriptor multilingualNetworkNameDescriptor() const { return descriptor(MULTILINGUAL_NETWORK_NAME_TAG, 0); }
    Descriptor eacemStreamIdentifierDescriptor() const { return descriptor(EACEM_STREAM_IDENTIFIER_TAG, 0); }
    Descriptor defaultAuthorityDescriptor() const { return descriptor(DEFAULT_AUTHORITY_TAG, 0); }
    // The (n+1)-th extension descriptor; the walk ends at the first empty slot.
    Descriptor extendedDescriptor(unsigned tag, unsigned extension, unsigned n) const;
    Descriptor MessageDescriptor(unsigned n) const { return extendedDescriptor(EXTENSION_TAG, MESSAGE_EXTENSION, n); }
    Descriptor networkChangeNotifyDescriptor(unsigned n) const {
        return extendedDescriptor(EXTENSION_TAG, NETWORK_CHANGE_NOTIFY_EXTENSION, n);
    }
    Descriptor privateDescriptor(unsigned tag, unsigned specifier, unsigned n) const;

    // Lookups in the network loop of the first held section only.
    Descriptor linkageDescriptor(unsigned n) const;
    Descriptor targetRegionDescriptor(unsigned n) const;
    Descriptor targetRegionNameDescriptor(unsigned n) const;

    // The default authority descriptor of the first entry of the transport stream that has
    // one; the null view when none has.
    Descriptor defaultAuthorityDescriptor(unsigned transportStreamId) const;
    // Appends one record per service of the HD simulcast channel lists of every entry, as the
    // receiver's country reads them (out is not cleared).
    void hdSimulcastServiceInformation(CountryCode country, VectorOfHDSimulcastServiceInformation& out) const;

private:
    unsigned m_pid;
};

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfNIT, NIT);

#endif
