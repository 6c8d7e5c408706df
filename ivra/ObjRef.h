// ObjRef: one object entry in the object list of a DVB subtitle region composition segment, read
// in place: the 16-bit object id; 2-bit object type, 2-bit provider flag, 12-bit horizontal
// position; 4 reserved bits, 12-bit vertical position; for object types 1 and 2 (characters and
// strings) a foreground and a background pixel code more, so that such an entry takes 8 bytes
// and any other 6. The segment's bytes are not owned and must outlive the reference, and at
// least size() bytes must follow the pointer.
#ifndef IVRA_OBJREF_H
#define IVRA_OBJREF_H

#include <cstdint>

class ObjRef {
public:
    explicit ObjRef(const unsigned char* entry) : m_entry(entry) {}

    unsigned objectId() const { return (static_cast<unsigned>(m_entry[0]) << 8) | m_entry[1]; }
    unsigned objectType() const { return m_entry[2] >> 6; }
    unsigned providerFlag() const { return (m_entry[2] >> 4) & 0x3; }
    unsigned horizontalPosition() const { return ((m_entry[2] & 0x0F) << 8) | m_entry[3]; }
    unsigned verticalPosition() const { return ((m_entry[4] & 0x0F) << 8) | m_entry[5]; }
    bool hasPixelCodes() const { return objectType() == 1 || objectType() == 2; }
    // 0 for an entry without pixel codes.
    unsigned foregroundPixelCode() const { return hasPixelCodes() ? m_entry[6] : 0; }
    unsigned backgroundPixelCode() const { return hasPixelCodes() ? m_entry[7] : 0; }
    // The entry's length in bytes: 8 with pixel codes, else 6.
    unsigned size() const { return hasPixelCodes() ? 8 : 6; }
    // The entry that follows this one in the list.
    ObjRef next() const { return ObjRef(m_entry + size()); }
    const unsigned char* data() const { return m_entry; }

private:
    const unsigned char* m_entry;
};

#endif
