/*
 * Keeps the lock and favourite flags in one word and converts it to and from bytes by shifting,
 * whatever the machine's byte order.
 */
#include "app/servicelistviews/DemoServiceUserData.h"

#include <cstring>

int DemoServiceUserData::write(unsigned char* buffer, unsigned size) {
    if (buffer == nullptr || size < SIZE) return -1;
    std::memset(buffer, 0, size);
    // Locked and in favourite list 2 gives 0x1 | 0x8 = 0x9, stored as 09 00 00 00.
    for (unsigned i = 0; i < 4; ++i) buffer[i] = static_cast<unsigned char>(m_flags >> (8 * i));
    // Reports the whole buffer as written, since the bytes past the fourth were zeroed.
    return static_cast<int>(size);
}

int DemoServiceUserData::read(const unsigned char* buffer, unsigned size) {
    if (buffer == nullptr || size < SIZE) return -1;
    unsigned value = 0;
    for (unsigned i = 0; i < 4; ++i) value |= static_cast<unsigned>(buffer[i]) << (8 * i);
    m_flags = value & ALL_FLAGS;
    return static_cast<int>(size);
}

void DemoServiceUserData::setLocked(bool locked) { m_flags = locked ? m_flags | LOCK : m_flags & ~LOCK; }

bool DemoServiceUserData::inFavouriteList(int list) const {
    // The range test comes first: list 5 would otherwise read bit 6.
    return list >= 0 && list < FAVOURITE_LISTS && (m_flags & (1u << (FAVOURITE_SHIFT + list))) != 0;
}

void DemoServiceUserData::setInFavouriteList(int list, bool member) {
    if (list < 0 || list >= FAVOURITE_LISTS) return;
    const unsigned bit = 1u << (FAVOURITE_SHIFT + list);
    m_flags = member ? m_flags | bit : m_flags & ~bit;
}
