#include "dsmcc_src/DownloadInfoIndicationSSU.h"

#include "slx/core/BitReader.h"

bool DownloadInfoIndicationSSU::processPrivateData(const unsigned char*, unsigned) { return true; }

bool DownloadInfoIndicationSSU::LoadsFromStream(const unsigned char* body, unsigned length) {
    setLoaded(false);
    m_modules.clear();
    m_cursor = 0;
    BitReader r(body, length);
    if (!loadCommon(r)) return false;
    for (unsigned i = 0; i < m_numberOfModules; ++i) {
        std::unique_ptr<ModuleInfoSSU> module(new ModuleInfoSSU);
        if (!module->LoadsFromStream(r.current(), r.remaining())) return false;
        r.skip(8 + module->GetModuleInfoLength());
        if (r.error()) return false;
        m_modules.push_back(std::move(module));
    }
    m_privateDataLength = r.getUInt16();
    const unsigned char* privateData = r.current();
    r.skip(m_privateDataLength);
    if (r.error()) return false;
    if (m_privateDataLength != 0 && !processPrivateData(privateData, m_privateDataLength)) return false;
    setLoaded(true);
    return true;
}

bool DownloadInfoIndicationSSU::GetModuleAttributes(unsigned& size, unsigned& moduleId, unsigned& version,
                                                    bool& compressed, unsigned& compressionMethod,
                                                    unsigned& uncompressedSize, bool& processed, unsigned& blockSize) {
    if (m_cursor >= m_modules.size()) return false;
    m_modules[m_cursor++]->GetModuleAttributes(size, moduleId, version, compressed, compressionMethod,
                                               uncompressedSize, processed);
    blockSize = m_blockSize;
    return true;
}

ModuleInfoSSU* DownloadInfoIndicationSSU::GetFirstModuleInfo() {
    m_cursor = 0;
    return GetNextModuleInfo();
}

ModuleInfoSSU* DownloadInfoIndicationSSU::GetNextModuleInfo() {
    return m_cursor < m_modules.size() ? m_modules[m_cursor++].get() : nullptr;
}

ModuleInfoSSU* DownloadInfoIndicationSSU::getSmallestUnprocessedModuleInfo() const {
    ModuleInfoSSU* chosen = nullptr;
    for (const auto& module : m_modules) {
        if (module->isProcessed()) continue;
        if (chosen == nullptr || chosen->effectiveSize() == 0 || module->effectiveSize() < chosen->effectiveSize()) {
            chosen = module.get();
        }
    }
    return chosen;
}
