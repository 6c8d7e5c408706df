#include "dsmcc_src/IOR.h"

#include "slx/core/BitReader.h"

namespace {

const unsigned TAG_BIOP_PROFILE = 0x49534F06;
const unsigned TAG_LITE_OPTIONS = 0x49534F05;
const unsigned TAG_OBJECT_LOCATION = 0x49534F50;
const unsigned TAG_CONN_BINDER = 0x49534F40;
const unsigned TAG_SERVICE_LOCATION = 0x49534F46;
const unsigned BIOP_DELIVERY_PARA_USE = 0x0016;
const unsigned DVB_OUI = 0x00015A;

}  // namespace

void IOR::clearFields() {
    m_timeoutMs = m_carouselId = m_transactionId = m_moduleId = m_associationTag = m_length = 0;
    m_objectKey = ObjectKey();
    m_liteOptions = false;
    m_service = DIRU_DVBService{-1, -1, -1, -1};
    m_detail = -1;
}

void IOR::Clear() {
    Generic_Packet::Clear();
    clearFields();
}

bool IOR::reject(int detail) {
    setLoaded(false);
    m_detail = detail;
    return false;
}

bool IOR::getDvbService(DIRU_DVBService& service) const {
    if (!IsValid()) return false;
    service = m_service;
    return true;
}

bool IOR::LoadsFromStream(const unsigned char* bytes, unsigned length) {
    Clear();
    setLoaded(true);
    if (bytes == nullptr) return reject(0);
    BitReader r(bytes, length);
    if (r.getUInt32() != 4 || r.error()) return reject(0);
    r.skip(4);  // type_id
    unsigned profiles = r.getUInt32();
    if (r.error() || profiles == 0) return reject(9);
    unsigned tag = r.getUInt32();
    if (r.error() || (tag >> 8) != (TAG_BIOP_PROFILE >> 8)) return reject(9);
    if (tag != TAG_BIOP_PROFILE && tag != TAG_LITE_OPTIONS) return reject(2);
    unsigned profileLength = r.getUInt32();
    if (r.error() || profileLength == 0) return reject(1);
    BitReader p = r.getReaderWithLength(profileLength);
    if (r.error() || p.getUInt8() != 0) return reject(1);  // profile_data_byte_order

    if (tag == TAG_BIOP_PROFILE) {
        unsigned components = p.getUInt8();
        if (p.getUInt32() != TAG_OBJECT_LOCATION) return reject(6);
        p.getUInt8();  // component_data_length, not checked
        m_carouselId = p.getUInt32();
        m_moduleId = p.getUInt16();
        unsigned major = p.getUInt8();
        unsigned minor = p.getUInt8();
        unsigned keyLength = p.getUInt8();
        if (p.error() || major != 1 || minor != 0 || keyLength > 4 || !p.canRead(keyLength)) return reject(6);
        m_objectKey.setObjectKey(keyLength, p.current());
        p.skip(keyLength);

        if (p.getUInt32() != TAG_CONN_BINDER) return reject(7);
        unsigned binderLength = p.getUInt8();
        unsigned binderStart = p.position();
        p.getUInt8();  // taps_count, not checked
        unsigned tapId = p.getUInt16();
        unsigned tapUse = p.getUInt16();
        m_associationTag = p.getUInt16();
        unsigned selectorLength = p.getUInt8();
        unsigned selectorType = p.getUInt16();
        m_transactionId = p.getUInt32();
        unsigned timeout = p.getUInt32();
        if (p.error() || tapId != 0 || tapUse != BIOP_DELIVERY_PARA_USE || selectorLength != 10 || selectorType != 1) {
            return reject(7);
        }
        m_timeoutMs = timeout / 1000;
        p.seek(binderStart + binderLength);
        for (unsigned i = 2; i < components; ++i) {
            p.getUInt32();
            p.skip(p.getUInt8());
        }
        if (p.error() || !p.atEnd()) return reject(8);
    } else {
        m_liteOptions = true;
        unsigned components = p.getUInt8();
        unsigned componentTag = p.getUInt32();
        unsigned componentLength = p.getUInt8();
        unsigned domainLength = p.getUInt8();
        unsigned afi = p.getUInt8();
        unsigned type = p.getUInt8();
        m_carouselId = p.getUInt32();
        if (p.error() || components == 0 || componentTag != TAG_SERVICE_LOCATION || componentLength <= 16 ||
            domainLength != 20 || afi != 0 || type != 0) {
            return reject(3);
        }
        unsigned specifierType = p.getUInt8();
        unsigned oui = p.getUInt24();
        if (p.error() || specifierType != 1 || oui != DVB_OUI) return reject(4);
        m_service.transportStreamId = int(p.getUInt16());
        m_service.originalNetworkId = int(p.getUInt16());
        m_service.serviceId = int(p.getUInt16());
        if (p.error()) return reject(3);
    }

    for (unsigned i = 1; i < profiles && !r.error(); ++i) {
        r.getUInt32();
        r.skip(r.getUInt32());
    }
    if (r.error()) return reject(8);
    m_length = r.position();
    return true;
}
