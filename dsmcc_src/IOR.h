// IOR: an Interoperable Object Reference as object carousels profile it: the first tagged
// profile is read, either a BIOP profile body (object location: carousel, module and object key;
// connection binder: association tag, transaction id and time-out) or a Lite Options profile
// body (an object in another carousel or service). The remaining profiles are stepped over.
// Every check that fails clears the loaded flag and keeps the detail code of the failure
// (rejectionDetail: 0 type id, 1 profile length or byte order, 2 profile kind, 3 service
// location, 4 NSAP specifier, 6 object location, 7 connection binder, 8 components not ending
// with the profile, 9 profile tag). A field, component or profile that would pass the end of
// the bytes given fails as the check of that field.
#ifndef DSMCC_SRC_IOR_H
#define DSMCC_SRC_IOR_H

#include "dsmcc_src/Generic_Packet.h"
#include "dsmcc_src/ObjectKey.h"
#include "slx/core/DIRU_DVBService.h"

class IOR : public Generic_Packet {
public:
    IOR() { clearFields(); }

    // Parses an IOR from the first of length bytes; true when it was accepted.
    bool LoadsFromStream(const unsigned char* bytes, unsigned length);
    void Clear() override;

    // The IOR's length in bytes (the enclosing message steps over it with this).
    unsigned GetPayloadStart() const override { return m_length; }

    unsigned GetTimeoutMs() const { return m_timeoutMs; }
    unsigned GetCarouselId() const { return m_carouselId; }
    unsigned GetTransactionId() const { return m_transactionId; }
    unsigned GetModuleId() const { return m_moduleId; }
    unsigned GetAssociationTag() const { return m_associationTag; }
    const ObjectKey& GetObjectKey() const { return m_objectKey; }
    bool IsLiteOptions() const { return m_liteOptions; }
    // When loaded, copies the DVB service out and answers true.
    bool getDvbService(DIRU_DVBService& service) const;
    // The detail code of the last rejection (-1 when the IOR was accepted or never parsed).
    int rejectionDetail() const { return m_detail; }

private:
    void clearFields();
    bool reject(int detail);

    unsigned m_timeoutMs, m_carouselId, m_transactionId, m_moduleId, m_associationTag, m_length;
    ObjectKey m_objectKey;
    bool m_liteOptions;
    DIRU_DVBService m_service;
    int m_detail;
};

#endif
