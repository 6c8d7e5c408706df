// ZephrinModuleWriter: writes a carousel module to the new image block by block as it arrives
// ("direct" write mode). Bytes before the module offset are skipped; byte m of the module lands
// at image offset m - moduleOffset.
#ifndef UPDATE_ZEPHRINMODULEWRITER_H
#define UPDATE_ZEPHRINMODULEWRITER_H

#include "dsmcc_src/AnyModuleBlockReceiver.h"

class ZephrinModuleWriter : public AnyModuleBlockReceiver {
public:
    explicit ZephrinModuleWriter(unsigned int moduleOffset) : m_moduleOffset(moduleOffset) {}
    AnyModuleBlockReceiver* clone() override;
    // True when nothing had to be written or the write succeeded.
    bool acceptBlock(const unsigned char* data, unsigned length, unsigned offsetInModule) override;

private:
    unsigned int m_moduleOffset;
};

#endif
