#include "dsmcc_src/DownloadInfoIndicationUK.h"

#include "slx/core/BitReader.h"

void DownloadInfoIndicationUK::Clear() {
    DownloadInfoIndicationBase::Clear();
    m_modules.clear();
    m_next = 0;
    m_privateDataLength = 0;
}

bool DownloadInfoIndicationUK::LoadsFromStream(const unsigned char* bytes, unsigned length) {
    Clear();
    BitReader r(bytes, length);
    if (!loadCommon(r)) return false;
    // Each entry takes at least 8 bytes: a count the bytes cannot hold fails before any entry
    // is made.
    if (!r.canRead(8u * m_numberOfModules)) return false;
    m_modules.reserve(m_numberOfModules);
    for (unsigned i = 0; i < m_numberOfModules; ++i) {
        ModuleInfoUK entry;
        if (!entry.LoadsFromStream(r.current(), r.remaining())) {
            m_modules.clear();
            return false;
        }
        r.skip(entry.GetPayloadStart() + entry.GetPayloadLength());
        m_modules.push_back(entry);
    }
    m_privateDataLength = r.getUInt16();
    if (r.error() || !r.canRead(m_privateDataLength)) {
        m_modules.clear();
        return false;
    }
    setLoaded(true);
    return true;
}

bool DownloadInfoIndicationUK::GetModuleAttributes(unsigned& size, unsigned& uncompressedSize, unsigned& moduleId,
                                                   unsigned& version, bool& compressed, unsigned& blockSize,
                                                   unsigned& associationTag, unsigned& timeoutMs) {
    if (m_modules.empty()) return false;
    if (m_next >= m_modules.size()) m_next = 0;
    m_modules[m_next++].GetModuleAttributes(size, uncompressedSize, moduleId, version, compressed, associationTag,
                                            timeoutMs);
    blockSize = m_blockSize;
    return true;
}
