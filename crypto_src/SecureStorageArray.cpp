/*
 * Allocates, fills and wipes a heap byte array, and reverses the bytes of a 32-bit word.
 */
#include "crypto_src/SecureStorageArray.h"

#include <openssl/crypto.h>

#include <cstring>
#include <new>

bool SecureStorageArrayRazidud_uint8::allocate(unsigned length) {
    clear();
    if (length == 0) return true;
    m_data = new (std::nothrow) uint8_t[length];
    if (m_data == nullptr) return false;
    std::memset(m_data, 0, length);
    m_length = length;
    return true;
}

bool SecureStorageArrayRazidud_uint8::assign(const void* bytes, unsigned length) {
    if (!allocate(length)) return false;
    // allocate has already wiped and freed the old content, so bytes must not point into this
    // array.
    if (length > 0) std::memcpy(m_data, bytes, length);
    return true;
}

void SecureStorageArrayRazidud_uint8::clear() {
    if (m_data != nullptr) {
        OPENSSL_cleanse(m_data, m_length);
        delete[] m_data;
    }
    m_data = nullptr;
    m_length = 0;
}

uint32_t quoltHtonl(uint32_t value) {
    // Each byte moves to its mirror place: 0x11223344 becomes 0x44332211.
    return (value >> 24) | ((value >> 8) & 0xff00u) | ((value << 8) & 0xff0000u) | (value << 24);
}
