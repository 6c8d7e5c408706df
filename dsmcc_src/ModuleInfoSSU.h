// ModuleInfoSSU: one module entry of an SSU data carousel's DII: the common entry fields and, from
// its module info descriptors, the compressed module descriptor (tag 0x09: method and
// uncompressed size; the last one counts). The processed flag marks a module already opened for
// the image.
#ifndef DSMCC_SRC_MODULEINFOSSU_H
#define DSMCC_SRC_MODULEINFOSSU_H

#include "dsmcc_src/ModuleInfoBase.h"

class ModuleInfoSSU : public ModuleInfoBase {
public:
    // Parses the entry at bytes (length bytes there); false when the entry or one of its
    // descriptors runs past its bytes.
    bool LoadsFromStream(const unsigned char* bytes, unsigned length);
    // Module size, module id, version, compressed flag, compression method, uncompressed size,
    // processed flag.
    void GetModuleAttributes(unsigned& size, unsigned& moduleId, unsigned& version, bool& compressed,
                             unsigned& compressionMethod, unsigned& uncompressedSize, bool& processed) const;
    bool IsCompressed() const { return m_compressed; }
    unsigned GetUncompressedSize() const { return m_uncompressedSize; }
    // The uncompressed size when compressed and larger, else the module size.
    unsigned effectiveSize() const {
        return m_compressed && m_uncompressedSize > m_moduleSize ? m_uncompressedSize : m_moduleSize;
    }
    bool isProcessed() const { return m_processed; }
    void setProcessed(bool processed = true) { m_processed = processed; }

private:
    bool m_compressed = false;
    unsigned m_compressionMethod = 0;
    unsigned m_uncompressedSize = 0;
    bool m_processed = false;
};

#endif
