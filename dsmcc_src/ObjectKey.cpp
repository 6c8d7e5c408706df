/*
 * Packs up to four key bytes into a number: bytes 01 02 give value 0x0201 and length 2.
 */
#include "dsmcc_src/ObjectKey.h"

void ObjectKey::setObjectKey(unsigned length, const unsigned char* bytes) {
    m_length = static_cast<unsigned char>(length);
    m_value = 0;
    if (bytes == nullptr) return;
    for (unsigned i = 0; i < length && i < 4; ++i) m_value |= unsigned(bytes[i]) << (8 * i);
}

const ObjectKey& ObjectKey::InvalidKey() {
    static const ObjectKey key;
    return key;
}
