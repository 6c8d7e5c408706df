#include "update/DownloadServerInitiateSSU.h"

#include "dsmcc_src/AnyCompatibilityHost.h"
#include "slx/core/BitReader.h"
#include "update/UpdateNotificationTable.h"

namespace {
const unsigned ENHANCED_SSU = 2;
const unsigned TAG_SUBGROUP_ASSOCIATION = 0x0B;
}  // namespace

// Walks a group info's descriptors for an SSU subgroup association equal to the UNT's; every
// association seen on the way is remembered.
bool DownloadServerInitiateSSU::groupInfoHoldsSubgroup(const unsigned char* info, unsigned length, unsigned tag24,
                                                       unsigned tag16) {
    BitReader r(info, length);
    while (!r.atEnd()) {
        unsigned tag = r.getUInt8();
        unsigned descriptorLength = r.getUInt8();
        BitReader d = r.getReaderWithLength(descriptorLength);
        if (r.error()) return false;
        if (tag == TAG_SUBGROUP_ASSOCIATION && descriptorLength == 5) {
            m_subgroup.found = true;
            m_subgroup.tag24 = d.getUInt24();
            m_subgroup.tag16 = d.getUInt16();
            if (m_subgroup.tag24 == tag24 && m_subgroup.tag16 == tag16) return true;
        }
    }
    return false;
}

bool DownloadServerInitiateSSU::LoadsFromStream(const unsigned char* body, unsigned length) {
    setLoaded(false);
    m_diiTransactionId = 0;
    m_softwareVersion = 0;
    m_subgroup = SubgroupAssociationDescriptor();
    BitReader r(body, length);
    for (unsigned i = 0; i < 20; ++i) {
        if (r.getUInt8() != 0xFF) return false;
    }
    if (r.error() || !m_compatibility.LoadsFromStream(r.current(), r.remaining(), false)) return false;
    r.skip(m_compatibility.GetPayloadStart());
    m_privateDataLength = r.getUInt16();
    BitReader p = r.getReaderWithLength(m_privateDataLength);
    unsigned groups = p.getUInt16();
    if (r.error() || p.error() || m_privateDataLength == 0 || groups == 0) return false;

    // The UNT's subgroup association, when the host takes its OUI.
    bool needSubgroup = false;
    unsigned untTag24 = 0, untTag16 = 0;
    if (m_carouselType == ENHANCED_SSU && m_unt != nullptr && m_unt->GetSubgroupAssociation(untTag24, untTag16) &&
        m_host != nullptr && m_host->isDescriptionApplicable(0, untTag24, 0, 0, false)) {
        needSubgroup = true;
    }

    for (unsigned g = 0; g < groups; ++g) {
        unsigned groupId = p.getUInt32();
        p.getUInt32();  // GroupSize
        CompatabilityDescriptor compatibility;
        bool matches = compatibility.LoadsFromStream(p.current(), p.remaining(), true, m_host);
        if (p.error() || !compatibility.IsValid()) return false;
        p.skip(compatibility.GetPayloadStart());
        unsigned infoLength = p.getUInt16();
        const unsigned char* info = p.current();
        p.skip(infoLength);
        p.skip(p.getUInt16());
        if (p.error()) return false;
        unsigned low = groupId & 0xFFFF;
        if (low == 0 || low == 1 || !matches) continue;
        if (needSubgroup && (infoLength == 0 || !groupInfoHoldsSubgroup(info, infoLength, untTag24, untTag16))) continue;
        m_compatibility = compatibility;
        m_diiTransactionId = groupId;
        unsigned oui, hardwareModel, hardwareVersion, softwareModel;
        compatibility.GetIdentifiers(oui, hardwareModel, hardwareVersion, softwareModel, m_softwareVersion);
        setLoaded(true);
        return true;
    }
    return false;
}
