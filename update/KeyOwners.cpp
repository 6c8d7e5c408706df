#include "update/KeyOwners.h"

#include "update/DiruZephrin.h"

#include <algorithm>

KeyOwners::KeyOwners() : m_expected(0) { initFoundNone(); }

bool KeyOwners::ownerIdFound(uint32_t id) const { return std::find(m_found.begin(), m_found.end(), id) != m_found.end(); }

void KeyOwners::markOwnerIdAsFound(uint32_t id) {
    if (ownerIdFound(id) || allFound()) return;
    m_found.push_back(id);
}

void KeyOwners::initFoundNone() {
    m_expected = DIRU_ZephrinGetExpectedNumberOfSignatures();
    m_found.clear();
    m_found.reserve(m_expected);
}
