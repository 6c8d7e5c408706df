// Persistent storage over the non-volatile data store: the table number is the store's client
// number. The store is global; the adapter holds no state of its own.
#ifndef PROFILE_NVDSADAPTER_H
#define PROFILE_NVDSADAPTER_H

#include "profile/nvds/AnyPersistentStorage.h"

class NVDSAdapter : public AnyPersistentStorage {
public:
    bool read(uint16_t table, uint32_t key, uint32_t offset, uint32_t size, void* destination) const override;
    bool write(uint16_t table, uint32_t key, uint32_t offset, uint32_t size, const void* source) override;
    bool writeCompleteValue(uint16_t table, uint32_t key, uint32_t size, const void* source) override;
    bool size(uint16_t table, uint32_t key, uint32_t& size) const override;
    bool exists(uint16_t table, uint32_t key) const override;
    bool remove(uint16_t table, uint32_t key) override;
    bool removeAll(uint16_t table) override;
    // Reverts the backup, then deletes every key; the deletion's result.
    bool clear() override;
    bool backup() override;
    // Shuts the store down, restores the backup and starts the store again; true only when all
    // three succeeded (never on this receiver, which has no backup).
    bool restoreFromBackup() override;
    ~NVDSAdapter() override {}

    // Start and stop the store for the whole program.
    static bool globalStartup();
    static bool globalShutdown();
};

#endif
