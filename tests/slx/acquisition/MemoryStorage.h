// Persistent storage in memory for the tests: counts its writes and can be told to fail.
#ifndef TESTS_SLX_MEMORYSTORAGE_H
#define TESTS_SLX_MEMORYSTORAGE_H

#include "profile/nvds/AnyPersistentStorage.h"

#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace storagetest {

// Values in memory; operations fail from the given count of operations on.
class MemoryStorage : public AnyPersistentStorage {
public:
    // Table and key together identify a value, so the same key in two tables names two separate
    // values.
    typedef std::pair<uint16_t, uint32_t> Key;

    bool read(uint16_t table, uint32_t key, uint32_t offset, uint32_t size, void* destination) const override {
        auto it = m_values.find(Key(table, key));
        // A range past the end fails as a whole: 4 bytes at offset 4 of a 6-byte value leave the
        // destination untouched.
        if (it == m_values.end() || it->second.size() < offset + size) return false;
        if (size > 0) std::memcpy(destination, it->second.data() + offset, size);
        return true;
    }
    bool write(uint16_t table, uint32_t key, uint32_t offset, uint32_t size, const void* source) override {
        if (!allowed()) return false;
        ++writes;
        std::vector<unsigned char>& v = m_values[Key(table, key)];
        // Grows but never shrinks the value, and the gap is zero-filled: 4 bytes at offset 4 of a
        // new value give 8 bytes, the first four zero.
        if (v.size() < offset + size) v.resize(offset + size);
        if (size > 0) std::memcpy(v.data() + offset, source, size);
        return true;
    }
    bool writeCompleteValue(uint16_t table, uint32_t key, uint32_t size, const void* source) override {
        // Dropping the old value first keeps a shorter new one from retaining the old tail.
        m_values.erase(Key(table, key));
        return write(table, key, 0, size, source);
    }
    bool size(uint16_t table, uint32_t key, uint32_t& size) const override {
        auto it = m_values.find(Key(table, key));
        size = it == m_values.end() ? 0 : static_cast<uint32_t>(it->second.size());
        return it != m_values.end();
    }
    bool exists(uint16_t table, uint32_t key) const override { return m_values.count(Key(table, key)) != 0; }
    bool remove(uint16_t table, uint32_t key) override {
        if (!allowed()) return false;
        // Recorded before the lookup, so a key that held no value is listed too.
        removed.push_back(key);
        return m_values.erase(Key(table, key)) != 0;
    }
    bool removeAll(uint16_t) override { return false; }
    bool clear() override { return false; }
    bool backup() override { return false; }
    bool restoreFromBackup() override { return false; }

    // Operations (writes and removals) after this many fail.
    void failAfter(int operations) { m_budget = operations; }
    // Direct access that bypasses the budget and the write count; an absent value is created
    // empty, and exists() then reports it.
    std::vector<unsigned char>& value(uint16_t table, uint32_t key) { return m_values[Key(table, key)]; }

    int writes = 0;
    std::vector<uint32_t> removed;

private:
    bool allowed() {
        if (m_budget == 0) return false;
        // After failAfter(2) two operations pass and the third finds 0, where the budget stays.
        if (m_budget > 0) --m_budget;
        return true;
    }
    std::map<Key, std::vector<unsigned char>> m_values;
    // Negative means no limit, since allowed() neither refuses nor counts down then.
    int m_budget = -1;
};

}  // namespace storagetest

#endif
