// NITVersionKeeper: the last NIT version seen for each network, per network type, kept in table
// 14 of the data store (format 4): key 0xFFFFFFFF the words 0, 4 and the record count; keys 0,
// 1, ... one record of three words each (network id, version, network type). Only the newest
// 100 records are stored. The service finder asks it whether a network's NIT changed.
//
// Any thread may call it: the service finder's thread records versions while the control API
// clears a network type; a mutex of its own keeps them apart.
#ifndef SLX_SCAN_NITVERSIONKEEPER_H
#define SLX_SCAN_NITVERSIONKEEPER_H

#include "slx/scan/AnyNITVersionKeeper.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class AnyPersistentStorage;

class NITVersionKeeper : public AnyNITVersionKeeper {
public:
    enum : uint16_t { TABLE = 14 };
    enum : uint32_t { HEADER_KEY = 0xFFFFFFFFu, FORMAT = 4 };

    struct NITVersion {
        uint32_t networkId;
        uint32_t version;
        int networkType;
    };

    explicit NITVersionKeeper(AnyPersistentStorage& storage);

    // Records the version; saves when the network is new or its version changed. Always true.
    bool processNitVersion(unsigned networkId, unsigned version, NetworkType type) override;
    bool isNitVersionChanged() const override { return m_changed.load(); }
    bool isNITVersionStoredForExistingChannel() const { return m_storedForExistingChannel.load(); }
    // Removes the records of the network type, saving when one was removed; true unless that
    // save failed.
    bool clearNitVersionList(NetworkType type) override;
    bool saveToNVStorage();
    // Appends the stored records; false for another format or at the first failed read.
    bool readFromNVStorage();

    // For a keeper no other thread uses.
    const std::vector<NITVersion>& records() const { return m_records; }

private:
    std::recursive_mutex m_lock;  // guards the records and the table's writes
    AnyPersistentStorage& m_storage;
    std::vector<NITVersion> m_records;
    std::atomic<bool> m_changed;
    std::atomic<bool> m_storedForExistingChannel;
};

#endif
