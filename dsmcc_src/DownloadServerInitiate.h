// DownloadServerInitiate: the DSI of an object carousel, read in place from its message body: a
// server id of twenty 0xFF bytes, the compatibility descriptor (length only), and the private data
// holding the service gateway's IOR, download taps, service contexts and user info. The four bytes
// after the private data (the section's CRC_32) are kept to notice a changed DSI.
#ifndef DSMCC_SRC_DOWNLOADSERVERINITIATE_H
#define DSMCC_SRC_DOWNLOADSERVERINITIATE_H

#include "dsmcc_src/CompatabilityDescriptor.h"
#include "dsmcc_src/Generic_Packet.h"
#include "dsmcc_src/IOR.h"

class DownloadServerInitiate : public Generic_Packet {
public:
    // Parses the message body at bytes; length runs to the end of the section (CRC included).
    virtual bool LoadsFromStream(const unsigned char* bytes, unsigned length);
    void Clear() override;

    // The service gateway's module id and object key (0 and the invalid key without an IOR).
    unsigned GetServiceGatewayModuleID() const { return m_ior.IsValid() ? m_ior.GetModuleId() : 0; }
    const ObjectKey& GetServiceGatewayObjectKey() const {
        return m_ior.IsValid() ? m_ior.GetObjectKey() : ObjectKey::InvalidKey();
    }
    unsigned GetServiceGatewayAssociationTag() const { return m_ior.GetAssociationTag(); }
    // With a loaded IOR, whether the id is its carousel id; without one, whether the id is 0.
    bool CheckCarouselIdWithIorCarouselId(unsigned carouselId) const;
    const IOR& serviceGatewayIor() const { return m_ior; }
    unsigned GetPrivateDataLength() const { return m_privateDataLength; }

    void getUserInfo(const unsigned char*& data, unsigned& length) const {
        data = m_userInfo;
        length = m_userInfoLength;
    }
    // The first user info byte; 0 without user info.
    unsigned getUserTag() const { return m_userInfoLength > 0 ? m_userInfo[0] : 0; }
    unsigned GetCrcBytes() const { return m_crc; }

private:
    IOR m_ior;
    CompatabilityDescriptor m_compatibility;
    unsigned m_privateDataLength = 0;
    const unsigned char* m_userInfo = nullptr;
    unsigned m_userInfoLength = 0;
    unsigned m_crc = 0;
};

#endif
