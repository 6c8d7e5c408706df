#include "slx/dsmcc/FirstPmtDescriptorLoop.h"

void FirstPmtDescriptorLoop::process(unsigned version, const unsigned char* descriptors, unsigned length) {
    if (version == m_version) return;
    m_entries.clear();
    m_version = version;
    unsigned at = 0;
    while (descriptors && length - at >= 2) {
        unsigned tag = descriptors[at];
        unsigned descriptorLength = descriptors[at + 1];
        if (descriptorLength > length - at - 2) break;
        const unsigned char* body = descriptors + at + 2;
        at += 2 + descriptorLength;
        if (tag != 0x15 || descriptorLength < 1) continue;
        unsigned tagsLength = body[0];
        // The tags, then transport stream id, program number and original network id.
        if (tagsLength == 0 || 1 + tagsLength + 6 > descriptorLength) continue;
        DeferredAssocTagsEntry entry;
        const unsigned char* t = body + 1;
        for (unsigned i = 0; i < tagsLength / 2; ++i) entry.tags.push_back((unsigned(t[2 * i]) << 8) | t[2 * i + 1]);
        const unsigned char* ids = t + tagsLength;
        entry.transportStreamId = (ids[0] << 8) | ids[1];
        entry.serviceId = (ids[2] << 8) | ids[3];
        entry.originalNetworkId = (ids[4] << 8) | ids[5];
        m_entries.push_back(entry);
    }
}

bool FirstPmtDescriptorLoop::lookupAssociationTag(unsigned tag, DIRU_DVBService& service) const {
    service = DIRU_DVBService{-1, -1, -1, -1};
    for (const auto& entry : m_entries) {
        for (unsigned t : entry.tags) {
            if (t != tag) continue;
            service.originalNetworkId = entry.originalNetworkId;
            service.transportStreamId = entry.transportStreamId == 0 ? -1 : entry.transportStreamId;
            service.serviceId = entry.serviceId;
            return true;
        }
    }
    return false;
}
