#include "dsmcc_src/DownloadServerInitiate.h"

#include "slx/core/BitReader.h"

void DownloadServerInitiate::Clear() {
    Generic_Packet::Clear();
    m_ior.Clear();
    m_compatibility.Clear();
    m_privateDataLength = 0;
    m_userInfo = nullptr;
    m_userInfoLength = 0;
    m_crc = 0;
}

bool DownloadServerInitiate::CheckCarouselIdWithIorCarouselId(unsigned carouselId) const {
    return m_ior.IsValid() ? carouselId == m_ior.GetCarouselId() : carouselId == 0;
}

bool DownloadServerInitiate::LoadsFromStream(const unsigned char* bytes, unsigned length) {
    Clear();
    BitReader r(bytes, length);
    for (unsigned i = 0; i < 20; ++i) {
        if (r.getUInt8() != 0xFF) return false;
    }
    if (r.error() || !m_compatibility.LoadsFromStream(r.current(), r.remaining(), false)) return false;
    r.skip(m_compatibility.GetPayloadStart());
    m_privateDataLength = r.getUInt16();
    BitReader p = r.getReaderWithLength(m_privateDataLength);
    if (r.error()) return false;
    if (!m_ior.LoadsFromStream(p.current(), p.remaining())) return false;
    unsigned iorSize = m_ior.GetPayloadStart();
    p.skip(iorSize);
    if (m_privateDataLength - iorSize > 4) {
        unsigned taps = p.getUInt8();
        for (unsigned i = 0; i < taps && !p.error(); ++i) {
            p.skip(6);
            p.skip(p.getUInt8());
        }
        unsigned contexts = p.getUInt8();
        for (unsigned i = 0; i < contexts && !p.error(); ++i) {
            p.skip(4);
            p.skip(p.getUInt16());
        }
        unsigned userLength = p.getUInt16();
        if (p.error() || !p.canRead(userLength)) return false;
        m_userInfo = userLength > 0 ? p.current() : nullptr;
        m_userInfoLength = userLength;
    }
    // The section's CRC_32 follows the private data when the bytes given reach it.
    m_crc = r.canRead(4) ? r.getUInt32() : 0;
    setLoaded(true);
    return true;
}
