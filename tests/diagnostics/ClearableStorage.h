// A persistent storage that holds nothing and whose clear() succeeds or fails as asked: what the
// factory reset is tried on.
#ifndef TESTS_DIAGNOSTICS_CLEARABLESTORAGE_H
#define TESTS_DIAGNOSTICS_CLEARABLESTORAGE_H

#include "profile/nvds/AnyPersistentStorage.h"

class ClearableStorage : public AnyPersistentStorage {
public:
    explicit ClearableStorage(bool clears) : m_clears(clears) {}
    bool read(uint16_t, uint32_t, uint32_t, uint32_t, void*) const override { return false; }
    bool write(uint16_t, uint32_t, uint32_t, uint32_t, const void*) override { return false; }
    bool writeCompleteValue(uint16_t, uint32_t, uint32_t, const void*) override { return false; }
    bool size(uint16_t, uint32_t, uint32_t& size) const override {
        size = 0;
        return false;
    }
    bool exists(uint16_t, uint32_t) const override { return false; }
    bool remove(uint16_t, uint32_t) override { return false; }
    bool removeAll(uint16_t) override { return false; }
    bool clear() override {
        ++clears;
        return m_clears;
    }
    bool backup() override { return false; }
    bool restoreFromBackup() override { return false; }

    int clears = 0;

private:
    bool m_clears;
};

#endif
