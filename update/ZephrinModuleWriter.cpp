#include "update/ZephrinModuleWriter.h"

#include "update/DiruZephrin.h"

#include <cstdint>
#include <new>

AnyModuleBlockReceiver* ZephrinModuleWriter::clone() { return new (std::nothrow) ZephrinModuleWriter(m_moduleOffset); }

bool ZephrinModuleWriter::acceptBlock(const unsigned char* data, unsigned length, unsigned offsetInModule) {
    uint64_t blockEnd = static_cast<uint64_t>(offsetInModule) + length;
    if (blockEnd <= m_moduleOffset) return true;
    if (offsetInModule >= m_moduleOffset) {
        return DIRU_ZephrinWriteBytesToFlash(data, length, offsetInModule - m_moduleOffset, false, false);
    }
    unsigned skipped = m_moduleOffset - offsetInModule;
    return DIRU_ZephrinWriteBytesToFlash(data + skipped, length - skipped, 0, false, false);
}
