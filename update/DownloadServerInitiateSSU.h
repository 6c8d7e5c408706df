// DownloadServerInitiateSSU: the DownloadServerInitiate of a DVB system software update data
// carousel, read from its message body: a server id of twenty 0xFF bytes, a compatibility
// descriptor (length only), then in its private data the group list. The first group whose id is
// not 0 or 1 in its low 16 bits and whose compatibility descriptor matches this receiver is
// accepted (for an enhanced carousel with a subgroup association in its UNT, only when its group
// info carries the same association). Every length is checked against the message and its loop.
#ifndef UPDATE_DOWNLOADSERVERINITIATESSU_H
#define UPDATE_DOWNLOADSERVERINITIATESSU_H

#include "dsmcc_src/CompatabilityDescriptor.h"
#include "dsmcc_src/Generic_Packet.h"

class AnyCompatibilityHost;
class UpdateNotificationTable;

class DownloadServerInitiateSSU : public Generic_Packet {
public:
    struct SubgroupAssociationDescriptor {
        bool found = false;
        unsigned tag24 = 0;
        unsigned tag16 = 0;
    };

    // carouselType: 1 simple SSU, 2 enhanced SSU (with the UNT to consult, or none).
    DownloadServerInitiateSSU(unsigned carouselType, const UpdateNotificationTable* unt, AnyCompatibilityHost* host)
        : m_carouselType(carouselType), m_unt(unt), m_host(host) {}

    // Parses the message body (length bytes); true when a group was accepted.
    bool LoadsFromStream(const unsigned char* body, unsigned length);

    unsigned GetDiiTransactionId() const { return m_diiTransactionId; }
    unsigned GetSoftwareVersion() const { return m_softwareVersion; }
    unsigned GetPrivateDataLength() const { return m_privateDataLength; }
    const SubgroupAssociationDescriptor& GetSubgroupAssociationDescriptor() const { return m_subgroup; }

private:
    bool groupInfoHoldsSubgroup(const unsigned char* info, unsigned length, unsigned tag24, unsigned tag16);

    unsigned m_carouselType;
    const UpdateNotificationTable* m_unt;
    AnyCompatibilityHost* m_host;
    CompatabilityDescriptor m_compatibility;
    unsigned m_privateDataLength = 0;
    unsigned m_diiTransactionId = 0;
    unsigned m_softwareVersion = 0;
    SubgroupAssociationDescriptor m_subgroup;
};

#endif
