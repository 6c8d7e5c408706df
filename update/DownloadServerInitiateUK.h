// DownloadServerInitiateUK: the DSI of a UK over-air download carousel: an object carousel DSI
// whose user info carries manufacturer information structures (tag 0xE0, 16-bit length: OUI,
// version id, then sub-descriptors up to a tag 0xF0). At most ten structures are kept, each an
// own copy. Every entry and sub-descriptor length is checked against the bytes that hold it.
#ifndef UPDATE_DOWNLOADSERVERINITIATEUK_H
#define UPDATE_DOWNLOADSERVERINITIATEUK_H

#include "dsmcc_src/DownloadServerInitiate.h"

#include <vector>

class DownloadServerInitiateUK : public DownloadServerInitiate {
public:
    enum { MAX_STRUCTURES = 10 };

    // Parses the message body (length bytes: to the end of the section); false when the DSI or
    // an entry of its user info runs past its bytes.
    bool LoadsFromStream(const unsigned char* bytes, unsigned length) override;
    void Clear() override;

    unsigned GetNumberOfMisStructures() const { return static_cast<unsigned>(m_structures.size()); }
    // 0 (or null) for an index without a structure.
    unsigned GetManufacturerOUI(unsigned index) const;
    unsigned GetVersionId(unsigned index) const;
    const unsigned char* GetMisStructure(unsigned index) const;
    unsigned GetMisLength(unsigned index) const;
    // The data of the first sub-descriptor 0x03 with a non-zero length, and its length; null when
    // a tag 0xF0 or the structure's end comes first.
    const unsigned char* GetMISUserInformation(unsigned index, unsigned* length = nullptr) const;

private:
    std::vector<std::vector<unsigned char>> m_structures;
};

#endif
