/*
 * Keys a table by PID, actual or other table id, and network id, and answers lookups on its stored
 * sections. makeSection gives raw sections their NITSection type, so that begin() can step through
 * the transport stream entries. Network-wide descriptors come from LeadingLoop, over all sections
 * or just the first, depending on the method. The default authority and HD simulcast queries walk
 * the entries instead.
 */
#include "slx/tables/NIT.h"

#include "slx/descriptors/HDSimulcastLogicalChannelDescriptor.h"
#include "slx/tables/LeadingLoop.h"
#include "slx/tables/NITSection.h"
#include "slx/tables/RawSection.h"

#include <new>

// The actual flag becomes part of the address, so the 0x40 and 0x41 tables of the same network id
// have different addresses.
NIT::NIT(unsigned pid, unsigned networkId, bool actual)
    : Subtable(SubtableAddress(pid, actual ? ACTUAL_TABLE_ID : OTHER_TABLE_ID, networkId)), m_pid(pid) {}

NIT::~NIT() {}

Section* NIT::makeSection(const RawSection& section) {
    return makeTypedSection<NITSection>(section);
}

bool NIT::validNITSection(const AnySection& section, unsigned pid) {
    return Subtable::isValidSection(section) && section.pid() == pid &&
           (section.tid() == ACTUAL_TABLE_ID || section.tid() == OTHER_TABLE_ID);
}

// validNITSection accepts both table ids; comparing with address() narrows that to the one this
// table was built for.
bool NIT::ourNITAddress(const AnySection& section) const {
    return validNITSection(section, m_pid) && section.tid() == address().tid() && section.tidxt() == networkId();
}

NITSubtableConstIterator NIT::begin() const {
    CountedPointerOfSection first = findFirstNonEmptySection();
    if (first.isNull()) return end();
    return NITSubtableConstIterator(first->begin(), first, this);
}

Descriptor NIT::descriptor(unsigned tag, unsigned n) const {
    return LeadingLoop::find(*this, tag, n);
}

// Matches are counted across sections only up to the first empty slot, whereas descriptor() skips
// empty slots.
Descriptor NIT::extendedDescriptor(unsigned tag, unsigned extension, unsigned n) const {
    return LeadingLoop::findExtension(*this, tag, extension, n);
}

Descriptor NIT::privateDescriptor(unsigned tag, unsigned specifier, unsigned n) const {
    return LeadingLoop::findPrivate(*this, tag, specifier, n);
}

Descriptor NIT::linkageDescriptor(unsigned n) const {
    return LeadingLoop::findInFirst(*this, LINKAGE_TAG, n);
}

Descriptor NIT::targetRegionDescriptor(unsigned n) const {
    return LeadingLoop::findExtensionInFirst(*this, EXTENSION_TAG, TARGET_REGION_EXTENSION, n);
}

Descriptor NIT::targetRegionNameDescriptor(unsigned n) const {
    return LeadingLoop::findExtensionInFirst(*this, EXTENSION_TAG, TARGET_REGION_NAME_EXTENSION, n);
}

Descriptor NIT::defaultAuthorityDescriptor(unsigned transportStreamId) const {
    Descriptor found;
    // A matching entry without the descriptor leaves found null, so the walk goes on to later
    // entries with the same transport stream id.
    for (NITSubtableConstIterator it = begin(); it != end() && found.isNull(); ++it) {
        if (it.transportStreamId() == transportStreamId) found = it.defaultAuthorityDescriptor();
    }
    return found;
}

// Each entry contributes at most one descriptor, the one chosen for the country. A list of three
// services there adds three records that share the network, original network and transport stream
// ids. Calling again with the same vector appends them again.
void NIT::hdSimulcastServiceInformation(CountryCode country, VectorOfHDSimulcastServiceInformation& out) const {
    for (NITSubtableConstIterator it = begin(); it != end(); ++it) {
        Descriptor d = it.hdSimulcastLogicalChannelDescriptor(country);
        // Entries with no such descriptor for this country are passed over before the descriptor
        // is interpreted.
        if (d.length() == 0) continue;
        HDSimulcastLogicalChannelDescriptor hd(d);
        for (unsigned i = 0; i < hd.numberOfServices(); ++i) {
            // The network id is the table's own, while the original network id is read from the
            // entry, so the two can differ.
            out.push_back(HDSimulcastServiceInformation(networkId(), it.originalNetworkId(), it.transportStreamId(), hd.serviceID(i),
                                                        hd.visibleServiceFlag(i) != 0, static_cast<int>(hd.logicalChannelNumber(i))));
        }
    }
}
