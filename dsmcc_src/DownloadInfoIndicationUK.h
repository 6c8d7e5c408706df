// DownloadInfoIndicationUK: the DII of object carousels (and the UK over-air download): the common
// part, then one ModuleInfoUK per module and the private data length. One entry that fails
// rejects the whole DII. Made with the section's version, the scenario check on and 0 expected.
#ifndef DSMCC_SRC_DOWNLOADINFOINDICATIONUK_H
#define DSMCC_SRC_DOWNLOADINFOINDICATIONUK_H

#include "dsmcc_src/DownloadInfoIndicationBase.h"
#include "dsmcc_src/ModuleInfoUK.h"

#include <vector>

class DownloadInfoIndicationUK : public DownloadInfoIndicationBase {
public:
    explicit DownloadInfoIndicationUK(unsigned version) : DownloadInfoIndicationBase(version, true, 0) {}

    unsigned GetNumberOfModules() const override { return unsigned(m_modules.size()); }
    // Parses the message body at bytes (length bytes there).
    virtual bool LoadsFromStream(const unsigned char* bytes, unsigned length);
    void Clear() override;

    // The attributes of the next module entry (visiting each once per round) and the block size;
    // false when the DII has no module.
    bool GetModuleAttributes(unsigned& size, unsigned& uncompressedSize, unsigned& moduleId, unsigned& version,
                             bool& compressed, unsigned& blockSize, unsigned& associationTag, unsigned& timeoutMs);
    const std::vector<ModuleInfoUK>& modules() const { return m_modules; }
    unsigned GetPrivateDataLength() const { return m_privateDataLength; }

private:
    std::vector<ModuleInfoUK> m_modules;
    unsigned m_next = 0;
    unsigned m_privateDataLength = 0;
};

#endif
