/*
 * Decodes one module entry in two bounded steps: the 8 fixed bytes, then a loop over
 * tag-and-length descriptors in the info bytes. GetModuleAttributes copies out what the last load
 * stored.
 */
#include "dsmcc_src/ModuleInfoSSU.h"

#include "slx/core/BitReader.h"

namespace {
const unsigned COMPRESSED_MODULE_DESCRIPTOR = 0x09;
}

void ModuleInfoSSU::GetModuleAttributes(unsigned& size, unsigned& moduleId, unsigned& version, bool& compressed,
                                        unsigned& compressionMethod, unsigned& uncompressedSize, bool& processed) const {
    size = m_moduleSize;
    moduleId = m_moduleId;
    version = m_moduleVersion;
    compressed = m_compressed;
    compressionMethod = m_compressionMethod;
    uncompressedSize = m_uncompressedSize;
    processed = m_processed;
}

bool ModuleInfoSSU::LoadsFromStream(const unsigned char* bytes, unsigned length) {
    BitReader r(bytes, length);
    m_moduleId = r.getUInt16();
    m_moduleSize = r.getUInt32();
    m_moduleVersion = r.getUInt8();
    m_moduleInfoLength = r.getUInt8();
    BitReader info = r.getReaderWithLength(m_moduleInfoLength);
    if (r.error()) return false;
    while (!info.atEnd()) {
        unsigned tag = info.getUInt8();
        // Descriptors with other tags are stepped over by their length. For the compressed module
        // tag a length of 5 is just enough (1 method byte, 4 size bytes); with 4 the entry is
        // rejected.
        BitReader d = info.getReaderWithLength(info.getUInt8());
        if (info.error()) return false;
        if (tag == COMPRESSED_MODULE_DESCRIPTOR) {
            unsigned method = d.getUInt8();
            unsigned size = d.getUInt32();
            if (d.error()) return false;
            // Stored only after both reads succeeded, so a truncated descriptor does not leave
            // half its values here.
            m_compressed = true;
            m_compressionMethod = method;
            m_uncompressedSize = size;
        }
    }
    setLoaded(true);
    return true;
}
