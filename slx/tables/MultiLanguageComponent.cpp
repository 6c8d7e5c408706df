/*
 * Manages a heap array of component entries whose size is set once per fill. The order is
 * allocateComponentData, then addComponentEntry up to that count, then resetComponentData before
 * another allocation. Copying goes through the same three steps, so a copy owns its own array.
 */
#include "slx/tables/MultiLanguageComponent.h"

#include "utilities/NeverFail.h"

MultiLanguageComponent::MultiLanguageComponent() : m_count(0), m_capacity(0), m_entries(nullptr) {}

// The members must be zeroed before copyFrom, because it begins by deleting m_entries.
MultiLanguageComponent::MultiLanguageComponent(const MultiLanguageComponent& other) : m_count(0), m_capacity(0), m_entries(nullptr) {
    copyFrom(other);
}

MultiLanguageComponent& MultiLanguageComponent::operator=(const MultiLanguageComponent& other) {
    // Without the self test, copyFrom would free the very entries it is about to read.
    if (this != &other) copyFrom(other);
    return *this;
}

MultiLanguageComponent::~MultiLanguageComponent() {
    resetComponentData();
}

// Reset, then room for exactly the other's entries and those entries in order.
void MultiLanguageComponent::copyFrom(const MultiLanguageComponent& other) {
    resetComponentData();
    if (other.m_count == 0) return;
    // Room is made for the entries in use, not for the source's capacity: copying a list with 3 of
    // 8 places filled gives size() 3.
    allocateComponentData(other.m_count);
    for (unsigned i = 0; i < other.m_count; ++i) {
        const Entry& e = other.m_entries[i];
        addComponentEntry(e.pid, e.language, e.streamType, false, e.audioType);
    }
}

bool MultiLanguageComponent::allocateComponentData(unsigned count) {
    // A list that already has room is left untouched, so its entries cannot be leaked or dropped
    // by a second call.
    if (m_capacity != 0 || m_entries != nullptr || count == 0) return false;
    m_entries = new (quolt::neverFail) Entry[count];
    m_capacity = count;
    return true;
}

bool MultiLanguageComponent::addComponentEntry(unsigned pid, const LanguageCode& language, unsigned streamType, bool first,
                                               ISO639LanguageDescriptorAudioType audioType) {
    if (m_count >= m_capacity) return false;
    Entry entry;
    entry.pid = pid;
    entry.language = language;
    entry.streamType = streamType;
    entry.audioType = audioType;
    if (first && m_count > 0) {
        // This is a swap, not a shift: adding C as first to A, B gives C, B, A. The old first
        // entry must be moved before index 0 is overwritten.
        m_entries[m_count] = m_entries[0];
        m_entries[0] = entry;
    } else {
        m_entries[m_count] = entry;
    }
    ++m_count;
    return true;
}

void MultiLanguageComponent::resetComponentData() {
    // Deleting a null pointer does nothing, so resetting an empty list is harmless.
    delete[] m_entries;
    m_entries = nullptr;
    m_count = 0;
    m_capacity = 0;
}

// Order counts, so A, B differs from B, A; spare capacity does not.
bool MultiLanguageComponent::operator==(const MultiLanguageComponent& other) const {
    if (m_count != other.m_count) return false;
    for (unsigned i = 0; i < m_count; ++i) {
        const Entry& a = m_entries[i];
        const Entry& b = other.m_entries[i];
        if (a.pid != b.pid || a.audioType != b.audioType || a.language != b.language) return false;
    }
    return true;
}
