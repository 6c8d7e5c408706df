// NITSubtableConstIterator: the transport stream entries of a whole NIT in section order, with
// their ids and the lookups of the descriptors the receiver reads from them: delivery systems,
// frequency and service lists, linkages, default authority, target regions and the private
// logical channel descriptors of the broadcasters, each in the scope of a private data
// specifier (0: any) where asked. Lookups give the null view when nothing matches.
#ifndef SLX_NITSUBTABLECONSTITERATOR_H
#define SLX_NITSUBTABLECONSTITERATOR_H

#include "slx/core/CountryIF.h"
#include "slx/descriptors/DescriptorLookup.h"
#include "slx/tables/SubtableConstIterator.h"

#include <utility>

class NITSubtableConstIterator : public SubtableConstIterator, public DescriptorLookup<NITSubtableConstIterator> {
public:
    enum : unsigned {
        TERRESTRIAL_DELIVERY_TAG = 0x5A,
        SATELLITE_DELIVERY_TAG = 0x43,
        CABLE_DELIVERY_TAG = 0x44,
        EXTENSION_TAG = 0x7F,
        T2_DELIVERY_EXTENSION = 0x04,
        TARGET_REGION_EXTENSION = 0x09,
        DSMART_SATELLITE_DELIVERY_TAG = 0xE3,
        DSMART_SATELLITE_DELIVERY_S2_TAG = 0xED,
        FREQUENCY_LIST_TAG = 0x62,
        SERVICE_LIST_TAG = 0x41,
        LINKAGE_TAG = 0x4A,
        DEFAULT_AUTHORITY_TAG = 0x73,
        LOGICAL_CHANNEL_TAG = 0x83,
        NORDIG_LOGICAL_CHANNEL_TAG = 0x87,
        NUMERICABLE_LOGICAL_CHANNEL_TAG = 0xB0,
        SERVICE_ATTRIBUTE_TAG = 0x86,
        HD_SIMULCAST_LOGICAL_CHANNEL_TAG = 0x88,
        EACEM_SPECIFIER = 0x28,
        UK_SPECIFIER = 0x233A
    };

    NITSubtableConstIterator() {}
    NITSubtableConstIterator(const SubtableConstIterator& other) : SubtableConstIterator(other) {}
    NITSubtableConstIterator(SectionConstIterator iterator, const CountedPointerOfSection& section, const Subtable* subtable)
        : SubtableConstIterator(std::move(iterator), section, subtable) {}

    unsigned transportStreamId() const;
    unsigned originalNetworkId() const;

    // The entry's descriptor loop.
    DescriptorList descriptors() const;

    Descriptor terrestrialDeliveryDescriptor() const { return descriptor(TERRESTRIAL_DELIVERY_TAG, 0); }
    Descriptor t2DeliverySystemDescriptor() const { return extendedDescriptor(EXTENSION_TAG, T2_DELIVERY_EXTENSION); }
    Descriptor satelliteDeliveryDescriptor() const { return descriptor(SATELLITE_DELIVERY_TAG, 0); }
    Descriptor cableDeliveryDescriptor() const { return descriptor(CABLE_DELIVERY_TAG, 0); }
    Descriptor dsmartPrivateSatelliteDeliveryDescriptor() const { return descriptor(DSMART_SATELLITE_DELIVERY_TAG, 0); }
    Descriptor dsmartPrivateSatelliteDeliveryDescriptorForDVBS2() const { return descriptor(DSMART_SATELLITE_DELIVERY_S2_TAG, 0); }
    Descriptor frequencyListDescriptor() const { return descriptor(FREQUENCY_LIST_TAG, 0); }
    Descriptor serviceListDescriptor() const { return descriptor(SERVICE_LIST_TAG, 0); }
    Descriptor linkageDescriptor(unsigned n) const { return descriptor(LINKAGE_TAG, n); }
    Descriptor defaultAuthorityDescriptor() const { return descriptor(DEFAULT_AUTHORITY_TAG, 0); }
    Descriptor targetRegionDescriptor(unsigned n) const { return extendedDescriptor(EXTENSION_TAG, TARGET_REGION_EXTENSION, n); }

    // Logical channel descriptors (0x83): the first whatever its scope, the first or n-th in
    // the scope of specifier s.
    Descriptor logicalChannelDescriptor() const { return descriptor(LOGICAL_CHANNEL_TAG, 0); }
    Descriptor logicalChannelDescriptor(unsigned s) const { return privateDescriptor(LOGICAL_CHANNEL_TAG, s, 0); }
    Descriptor logicalChannelDescriptor(unsigned s, unsigned n) const { return privateDescriptor(LOGICAL_CHANNEL_TAG, s, n); }
    // NorDig logical channel descriptors (0x87).
    Descriptor nordigLogicalChannelDescriptor() const { return descriptor(NORDIG_LOGICAL_CHANNEL_TAG, 0); }
    Descriptor nordigLogicalChannelDescriptor(unsigned s) const { return privateDescriptor(NORDIG_LOGICAL_CHANNEL_TAG, s, 0); }
    Descriptor nordigLogicalChannelDescriptorRequired(unsigned n) const { return descriptor(NORDIG_LOGICAL_CHANNEL_TAG, n); }
    Descriptor nordigLogicalChannelDescriptorRequired(unsigned s, unsigned n) const {
        return privateDescriptor(NORDIG_LOGICAL_CHANNEL_TAG, s, n);
    }
    // Numericable logical channel descriptors (0xB0): the first whatever its scope, the first
    // in the scope of s, and the n-th in the scope of s.
    Descriptor numericableLogicalChannelDescriptor() const { return descriptor(NUMERICABLE_LOGICAL_CHANNEL_TAG, 0); }
    Descriptor numericableLogicalChannelDescriptor(unsigned s) const { return privateDescriptor(NUMERICABLE_LOGICAL_CHANNEL_TAG, s, 0); }
    Descriptor numericableLogicalChannelDescriptor(unsigned s, unsigned n) const {
        return privateDescriptor(NUMERICABLE_LOGICAL_CHANNEL_TAG, s, n);
    }
    Descriptor serviceAttributeDescriptor(unsigned s) const { return privateDescriptor(SERVICE_ATTRIBUTE_TAG, s, 0); }
    // The HD simulcast logical channel descriptor (0x88) the receiver's country reads: for
    // France the first whatever its scope, for the United Kingdom the first after specifier
    // 0x233A, for every other country the first after specifier 0x28.
    Descriptor hdSimulcastLogicalChannelDescriptor(CountryCode country) const;
};

#endif
