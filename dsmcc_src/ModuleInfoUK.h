// ModuleInfoUK: one module entry of an object carousel's DII (BIOP module info): time-outs, the
// first tap (BIOP_OBJECT_USE, no selector) with the association tag of the PID that carries the
// module, and user info searched for the compressed module descriptor. Every field lies within
// the entry's module info length and the bytes given.
#ifndef DSMCC_SRC_MODULEINFOUK_H
#define DSMCC_SRC_MODULEINFOUK_H

#include "dsmcc_src/ModuleInfoBase.h"

class ModuleInfoUK : public ModuleInfoBase {
public:
    // Parses the entry at bytes (length bytes there); false rejects the DII.
    bool LoadsFromStream(const unsigned char* bytes, unsigned length);

    // Module size, uncompressed size, module id, version, compressed flag, association tag and
    // time-out in milliseconds.
    void GetModuleAttributes(unsigned& size, unsigned& uncompressedSize, unsigned& moduleId, unsigned& version,
                             bool& compressed, unsigned& associationTag, unsigned& timeoutMs) const;
    bool IsCompressed() const { return m_compressed; }
    unsigned GetUncompressedSize() const { return m_uncompressedSize; }
    unsigned GetAssociationTag() const { return m_associationTag; }
    unsigned GetTimeoutMs() const { return m_timeoutMs; }

private:
    bool m_compressed = false;
    unsigned m_uncompressedSize = 0;
    unsigned m_associationTag = 0;
    unsigned m_timeoutMs = 0;
};

#endif
