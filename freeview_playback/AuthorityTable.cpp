#include "freeview_playback/AuthorityTable.h"

#include "freeview_playback/CridHash.h"

#include <string>

AuthorityEntry::AuthorityEntry(const char* name, unsigned length) : m_name(name, length) {
    m_hash = cridHash(m_name.charArray(), 0);
}

bool AuthorityEntry::isNamed(const char* name, unsigned length) const {
    return crids::sameFolded(m_name.charArray(), name, length);
}

void AuthorityTable::initialise(unsigned capacity) {
    m_slots.clear();
    m_slots.resize(capacity == 0 ? 1 : capacity);
    m_count = 0;
}

AuthorityEntry* AuthorityTable::lookup(int hash, const char* name, unsigned length) const {
    unsigned n = capacity();
    if (n == 0) return nullptr;
    unsigned first = crids::bucketOf(hash, n);
    for (unsigned i = 0; i < n; ++i) {
        const std::unique_ptr<AuthorityEntry>& slot = m_slots[(first + i) % n];
        if (!slot) return nullptr;
        if (slot->hash() == hash && slot->isNamed(name, length)) return slot.get();
    }
    return nullptr;
}

bool AuthorityTable::insert(std::unique_ptr<AuthorityEntry> entry) {
    if (!entry) return false;
    if (m_slots.empty()) initialise(INITIAL_CAPACITY);
    for (;;) {
        unsigned n = capacity();
        unsigned first = crids::bucketOf(entry->hash(), n);
        for (unsigned i = 0; i < n; ++i) {
            std::unique_ptr<AuthorityEntry>& slot = m_slots[(first + i) % n];
            if (!slot) {
                slot = std::move(entry);
                ++m_count;
                return true;
            }
            if (slot->hash() == entry->hash() && slot->isNamed(entry->name().charArray(), entry->name().byteLength())) return false;
        }
        grow();
    }
}

void AuthorityTable::grow() {
    unsigned n = capacity();
    std::vector<std::unique_ptr<AuthorityEntry>> larger(n + n / 3 + 1);
    for (unsigned i = n; i-- > 0;) {
        if (m_slots[i]) growInsert(larger, std::move(m_slots[i]));
    }
    m_slots.swap(larger);
}

void AuthorityTable::growInsert(std::vector<std::unique_ptr<AuthorityEntry>>& slots, std::unique_ptr<AuthorityEntry> entry) {
    unsigned n = static_cast<unsigned>(slots.size());
    unsigned first = crids::bucketOf(entry->hash(), n);
    for (unsigned i = 0; i < n; ++i) {
        std::unique_ptr<AuthorityEntry>& slot = slots[(first + i) % n];
        if (!slot) {
            slot = std::move(entry);
            return;
        }
    }
}
