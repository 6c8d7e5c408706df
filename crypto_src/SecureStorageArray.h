// SecureStorageArrayRazidud_uint8: a heap byte array with its length, overwritten with zeros
// before it is freed or replaced. Key, digest and signature bytes travel in such arrays only.
#ifndef CRYPTO_SRC_SECURESTORAGEARRAY_H
#define CRYPTO_SRC_SECURESTORAGEARRAY_H

#include <cstdint>

class SecureStorageArrayRazidud_uint8 {
public:
    SecureStorageArrayRazidud_uint8() = default;
    ~SecureStorageArrayRazidud_uint8() { clear(); }
    SecureStorageArrayRazidud_uint8(const SecureStorageArrayRazidud_uint8&) = delete;
    SecureStorageArrayRazidud_uint8& operator=(const SecureStorageArrayRazidud_uint8&) = delete;

    // Wipes the old content and makes room for length zero bytes; false (empty) when memory runs out.
    bool allocate(unsigned length);
    // Wipes the old content and copies the bytes; false (empty) when memory runs out.
    bool assign(const void* bytes, unsigned length);
    // Wipes and frees.
    void clear();
    uint8_t* data() { return m_data; }
    const uint8_t* data() const { return m_data; }
    unsigned length() const { return m_length; }
    bool empty() const { return m_length == 0; }

private:
    uint8_t* m_data = nullptr;
    unsigned m_length = 0;
};

// The 32-bit value in network byte order (the receiver is little-endian).
uint32_t quoltHtonl(uint32_t value);

#endif
