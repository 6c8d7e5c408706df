#include "slx/scan/DynamicNITServiceInfo.h"

#include "slx/descriptors/HDSimulcastLogicalChannelDescriptor.h"
#include "slx/descriptors/LogicalChannelDescriptor.h"
#include "slx/descriptors/NordigLogicalChannelDescriptor.h"
#include "slx/descriptors/ServiceAttributeDescriptor.h"
#include "slx/descriptors/T2DeliverySystemDescriptor.h"
#include "slx/tables/NIT.h"
#include "utilities/QuoltStringHelpers.h"

namespace {

enum Kind { NO_DESCRIPTOR, LCN, NORDIG };

// The (n+1)-th logical channel descriptor (0x83) of the entry in the specifier's scope; for
// ANY_SPECIFIER, the (n+1)-th whatever its scope, a descriptor outside every scope included.
Descriptor lcnDescriptor(const NITSubtableConstIterator& entry, unsigned specifier, unsigned n) {
    if (specifier == DynamicNITServiceInfo::ANY_SPECIFIER) return entry.descriptor(NITSubtableConstIterator::LOGICAL_CHANNEL_TAG, n);
    return entry.logicalChannelDescriptor(specifier, n);
}

}  // namespace

bool DynamicNITServiceInfo::sameCountry(const unsigned char* listed, CountryCode country) {
    const char* own = CountryIF::getCountryString(country, 3);
    if (listed == nullptr || own == nullptr || quolt_strnlen(own, 4) != 3) return false;
    return quolt_strncasecmp(own, reinterpret_cast<const char*>(listed), 3) == 0;
}

namespace {

// The number and visibility of the first entry of the service in either kind of logical channel
// descriptor; false (both left as they were) when it lists no such service.
template <class LCNDescriptor>
bool numberOf(const LCNDescriptor& lcn, unsigned serviceId, int& number, bool& visible) {
    for (unsigned i = 0; i < lcn.numberOfServices(); ++i) {
        if (lcn.serviceID(i) != serviceId) continue;
        number = static_cast<int>(lcn.logicalChannelNumber(i));
        visible = lcn.visible(i);
        return true;
    }
    return false;
}

}  // namespace

bool DynamicNITServiceInfo::extract(unsigned onid, unsigned tsid, unsigned serviceId, Result& result) const {
    for (NITSubtableConstIterator entry = m_nit.begin(); entry != m_nit.end(); ++entry) {
        if (onid != ANY_ID && entry.originalNetworkId() != onid) continue;
        if (tsid != ANY_ID && entry.transportStreamId() != tsid) continue;

        // 1. The logical channel descriptor of the entry, the first kind present winning.
        Kind kind = NO_DESCRIPTOR;
        unsigned specifier = 0;
        Descriptor chosen;
        // The UK takes its own numbers only (and EACEM's on cable): no later kind is looked for.
        const bool uk = m_country == UNITED_KINGDOM;
        auto tryLcn = [&](unsigned s) {
            if (kind != NO_DESCRIPTOR) return;
            Descriptor d = lcnDescriptor(entry, s, 0);
            if (d.isNull()) return;
            kind = LCN;
            specifier = s == ANY_SPECIFIER ? 0 : s;
            chosen = d;
        };
        auto tryNordig = [&](bool anyScope) {
            if (kind != NO_DESCRIPTOR) return;
            Descriptor d = anyScope ? entry.nordigLogicalChannelDescriptor() : entry.nordigLogicalChannelDescriptor(NORDIG_SPECIFIER);
            if (d.isNull()) return;
            kind = NORDIG;
            chosen = d;
        };
        tryLcn(UK_SPECIFIER);
        if (m_country != UNITED_KINGDOM || m_networkType == NETWORK_DVB_C) tryLcn(EACEM_SPECIFIER);
        if (!uk) {
            tryLcn(SPECIFIER_37);
            tryNordig(false);
            tryNordig(true);
            tryLcn(NORDIG_SPECIFIER);
            tryLcn(ANY_SPECIFIER);
        }

        bool found = false;
        int number = -1;
        bool visible = true;
        if (kind == NORDIG) {
            // 2. Every NorDig descriptor of the entry; a later matching one overrides.
            for (unsigned n = 0;; ++n) {
                Descriptor d = entry.nordigLogicalChannelDescriptorRequired(n);
                if (d.isNull()) break;
                NordigLogicalChannelDescriptor lcn(d, m_country);
                if (!DynamicNITServiceInfo::sameCountry(lcn.country(), m_country)) continue;
                found = numberOf(lcn, serviceId, number, visible) || found;
            }
        } else if (kind == LCN) {
            // 3 and 4. The chosen descriptor, then the further ones of its scope while the
            // service has no number.
            unsigned scope = specifier == 0 ? static_cast<unsigned>(ANY_SPECIFIER) : specifier;
            for (unsigned n = 0; number == -1; ++n) {
                Descriptor d = n == 0 ? chosen : lcnDescriptor(entry, scope, n);
                if (d.isNull()) break;
                found = numberOf(LogicalChannelDescriptor(d, specifier), serviceId, number, visible) || found;
            }
        }

        // 5. The UK service attribute flags.
        bool numeric = true;
        ServiceAttributeDescriptor attributes(entry.serviceAttributeDescriptor(UK_SPECIFIER));
        for (unsigned i = 0; i < attributes.numberOfServices(); ++i) {
            if (attributes.serviceID(i) != serviceId) continue;
            visible = attributes.visibleServiceFlag(i) != 0;
            numeric = attributes.numericSelectionFlag(i) != 0;
            found = true;
            break;
        }

        // 6. The HD simulcast number the country reads.
        bool hdPresent = false, hdVisible = false;
        int hdNumber = 0;
        HDSimulcastLogicalChannelDescriptor hd(entry.hdSimulcastLogicalChannelDescriptor(m_country));
        for (unsigned i = 0; i < hd.numberOfServices(); ++i) {
            if (hd.serviceID(i) != serviceId) continue;
            hdPresent = true;
            hdVisible = hd.visibleServiceFlag(i) != 0;
            hdNumber = static_cast<int>(hd.logicalChannelNumber(i));
            found = true;
            break;
        }

        if (!found) continue;
        // 7. The PLP of a DVB-T2 multiplex.
        Descriptor t2 = entry.t2DeliverySystemDescriptor();
        result.logicalChannelNumber = number;
        result.numericSelection = numeric;
        result.visible = visible;
        result.hdSimulcastPresent = hdPresent;
        result.hdSimulcastVisible = hdVisible;
        result.hdSimulcastLogicalChannelNumber = hdNumber;
        result.plpId = t2.isNull() ? 256 : static_cast<int>(T2DeliverySystemDescriptor(t2).plpId());
        return true;
    }
    return false;
}
