// ModuleInfoBase: the common part of one module entry of a DII: module id, module size, module
// version and module info length.
#ifndef DSMCC_SRC_MODULEINFOBASE_H
#define DSMCC_SRC_MODULEINFOBASE_H

#include "dsmcc_src/Generic_Packet.h"

class ModuleInfoBase : public Generic_Packet {
public:
    unsigned GetModuleId() const { return m_moduleId; }
    unsigned GetModuleSize() const { return m_moduleSize; }
    unsigned GetModuleVersion() const { return m_moduleVersion; }
    unsigned GetModuleInfoLength() const { return m_moduleInfoLength; }
    // An entry occupies 8 + module info length bytes.
    unsigned GetPayloadStart() const override { return 8; }
    unsigned GetPayloadLength() const override { return m_moduleInfoLength; }

protected:
    unsigned m_moduleId = 0;
    unsigned m_moduleSize = 0;
    unsigned m_moduleVersion = 0;
    unsigned m_moduleInfoLength = 0;
};

#endif
