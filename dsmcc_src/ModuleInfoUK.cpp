/*
 * Decodes one module entry from the outside in: fixed fields, time-outs, first tap, further taps,
 * then user info. Each nested part gets its own length-limited reader, and an overrun in one
 * rejects the entry. GetModuleAttributes copies the results out.
 */
#include "dsmcc_src/ModuleInfoUK.h"

#include "slx/core/BitReader.h"

namespace {
const unsigned BIOP_OBJECT_USE = 0x0017;
const unsigned COMPRESSED_MODULE_DESCRIPTOR = 0x09;
}  // namespace

void ModuleInfoUK::GetModuleAttributes(unsigned& size, unsigned& uncompressedSize, unsigned& moduleId, unsigned& version,
                                       bool& compressed, unsigned& associationTag, unsigned& timeoutMs) const {
    size = m_moduleSize;
    uncompressedSize = m_uncompressedSize;
    moduleId = m_moduleId;
    version = m_moduleVersion;
    compressed = m_compressed;
    associationTag = m_associationTag;
    timeoutMs = m_timeoutMs;
}

bool ModuleInfoUK::LoadsFromStream(const unsigned char* bytes, unsigned length) {
    Clear();
    BitReader r(bytes, length);
    m_moduleId = r.getUInt16();
    m_moduleSize = r.getUInt32();
    m_moduleVersion = r.getUInt8();
    m_moduleInfoLength = r.getUInt8();
    // Info lengths 0 and 255 are refused before the info bytes are touched.
    if (r.error() || m_moduleInfoLength < 1 || m_moduleInfoLength > 254) return false;
    BitReader info = r.getReaderWithLength(m_moduleInfoLength);
    if (r.error()) return false;
    // Microseconds become milliseconds, fraction dropped: 5000000 gives 5000, 999 gives 0.
    m_timeoutMs = info.getUInt32() / 1000;
    info.skip(8);  // blockTimeOut, minBlockTime
    unsigned taps = info.getUInt8();
    unsigned tapId = info.getUInt16();
    unsigned tapUse = info.getUInt16();
    m_associationTag = info.getUInt16();
    unsigned selectorLength = info.getUInt8();
    if (info.error() || tapId != 0 || tapUse != BIOP_OBJECT_USE || selectorLength != 0) return false;
    // Starts at 1 because the first tap is already read. The others are skipped: 6 fixed bytes,
    // then a selector of the length its own byte gives.
    for (unsigned i = 1; i < taps && !info.error(); ++i) {
        info.skip(6);
        info.skip(info.getUInt8());
    }
    unsigned userInfoLength = info.getUInt8();
    BitReader user = info.getReaderWithLength(userInfoLength);
    if (info.error()) return false;
    m_compressed = false;
    // Without a compressed module descriptor the uncompressed size equals the module size.
    m_uncompressedSize = m_moduleSize;
    while (!user.atEnd()) {
        unsigned tag = user.getUInt8();
        BitReader descriptor = user.getReaderWithLength(user.getUInt8());
        if (user.error()) return false;
        if (tag == COMPRESSED_MODULE_DESCRIPTOR) {
            descriptor.getUInt8();  // compression method
            unsigned original = descriptor.getUInt32();
            if (descriptor.error()) return false;
            m_compressed = true;
            m_uncompressedSize = original;
            // The first such descriptor decides; what follows it is not parsed.
            break;
        }
    }
    setLoaded(true);
    return true;
}
