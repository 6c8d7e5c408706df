// StoredRecord: one fixed-size record of the stored service, channel and application lists, built
// or taken apart in memory field by field (little-endian unless a field says otherwise) and
// written to or read from a stream storage in one piece.
#ifndef SLX_STOREDRECORD_H
#define SLX_STOREDRECORD_H

#include <cstdint>
#include <cstring>

class AnyStreamStorage;

class StoredRecord {
public:
    static const unsigned MAX_BYTES = 96;

    // A record of size bytes (at most MAX_BYTES), every byte 0.
    explicit StoredRecord(unsigned size) : m_size(size > MAX_BYTES ? MAX_BYTES : size) { memset(m_bytes, 0, sizeof m_bytes); }

    unsigned size() const { return m_size; }
    const uint8_t* bytes() const { return m_bytes; }

    void put8(unsigned offset, uint32_t value) { m_bytes[offset] = static_cast<uint8_t>(value); }
    void put16(unsigned offset, uint32_t value) {
        put8(offset, value);
        put8(offset + 1, value >> 8);
    }
    void put16BigEndian(unsigned offset, uint32_t value) {
        put8(offset, value >> 8);
        put8(offset + 1, value);
    }
    void put32(unsigned offset, uint32_t value) {
        put16(offset, value);
        put16(offset + 2, value >> 16);
    }
    uint32_t get8(unsigned offset) const { return m_bytes[offset]; }
    uint32_t get16(unsigned offset) const { return get8(offset) | get8(offset + 1) << 8; }
    uint32_t get16BigEndian(unsigned offset) const { return get8(offset) << 8 | get8(offset + 1); }
    uint32_t get32(unsigned offset) const { return get16(offset) | get16(offset + 2) << 16; }
    int32_t getSigned16(unsigned offset) const { return static_cast<int16_t>(get16(offset)); }
    int32_t getSigned32(unsigned offset) const { return static_cast<int32_t>(get32(offset)); }

    // True when the storage took every byte.
    bool writeTo(AnyStreamStorage& storage) const;
    // True when the storage gave every byte.
    bool readFrom(AnyStreamStorage& storage);

private:
    unsigned m_size;
    uint8_t m_bytes[MAX_BYTES];
};

#endif
