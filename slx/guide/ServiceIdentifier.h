// ServiceIdentifier: a DVB service by original network id, transport stream id and service id,
// with the network id carried along. Two identifiers are equal when the first three are; the
// network id takes no part.
#ifndef SLX_SERVICEIDENTIFIER_H
#define SLX_SERVICEIDENTIFIER_H

#include "slx/core/DIRU_DVBService.h"

class ServiceIdentifier {
public:
    ServiceIdentifier() : m_onid(0), m_tsid(0), m_sid(0), m_nid(0) {}
    ServiceIdentifier(unsigned onid, unsigned tsid, unsigned sid, unsigned nid)
        : m_onid(static_cast<unsigned short>(onid)),
          m_tsid(static_cast<unsigned short>(tsid)),
          m_sid(static_cast<unsigned short>(sid)),
          m_nid(static_cast<unsigned short>(nid)) {}
    // Takes the original network, transport stream and service ids; the network id means nothing.
    explicit ServiceIdentifier(const DIRU_DVBService& s)
        : ServiceIdentifier(static_cast<unsigned>(s.originalNetworkId), static_cast<unsigned>(s.transportStreamId),
                            static_cast<unsigned>(s.serviceId), 0u) {}

    unsigned short onid() const { return m_onid; }
    unsigned short tsid() const { return m_tsid; }
    unsigned short sid() const { return m_sid; }
    unsigned short nid() const { return m_nid; }
    bool operator==(const ServiceIdentifier& o) const { return m_onid == o.m_onid && m_tsid == o.m_tsid && m_sid == o.m_sid; }
    bool operator!=(const ServiceIdentifier& o) const { return !(*this == o); }

private:
    unsigned short m_onid;
    unsigned short m_tsid;
    unsigned short m_sid;
    unsigned short m_nid;
};

#endif
