// DownloadInfoIndicationSSU: the DII of an SSU data carousel: the common DII part (no scenario
// check), its module entries in message order, and the private data (accepted whatever it
// holds). Every entry and the private data must lie within the message body.
#ifndef DSMCC_SRC_DOWNLOADINFOINDICATIONSSU_H
#define DSMCC_SRC_DOWNLOADINFOINDICATIONSSU_H

#include "dsmcc_src/DownloadInfoIndicationBase.h"
#include "dsmcc_src/ModuleInfoSSU.h"

#include <memory>
#include <vector>

class DownloadInfoIndicationSSU : public DownloadInfoIndicationBase {
public:
    explicit DownloadInfoIndicationSSU(unsigned version) : DownloadInfoIndicationBase(version, false, 0) {}

    // Parses the message body (length bytes); false rejects the DII.
    bool LoadsFromStream(const unsigned char* body, unsigned length);
    unsigned GetNumberOfModules() const override { return static_cast<unsigned>(m_modules.size()); }
    // The attributes of the module at the cursor (see ModuleInfoSSU) and its block size; moves the
    // cursor to the next; false when there is none.
    bool GetModuleAttributes(unsigned& size, unsigned& moduleId, unsigned& version, bool& compressed,
                             unsigned& compressionMethod, unsigned& uncompressedSize, bool& processed,
                             unsigned& blockSize);
    ModuleInfoSSU* GetFirstModuleInfo();
    ModuleInfoSSU* GetNextModuleInfo();
    ModuleInfoSSU* moduleAt(unsigned index) const { return index < m_modules.size() ? m_modules[index].get() : nullptr; }
    // The first unprocessed module of the smallest effective size; null when none is left.
    ModuleInfoSSU* getSmallestUnprocessedModuleInfo() const;
    unsigned GetPrivateDataLength() const { return m_privateDataLength; }
    virtual bool processPrivateData(const unsigned char* bytes, unsigned length);

private:
    std::vector<std::unique_ptr<ModuleInfoSSU>> m_modules;
    unsigned m_cursor = 0;
    unsigned m_privateDataLength = 0;
};

#endif
