// SDTVersionKeeper: the last SDT version seen for each transport stream, kept across restarts in
// table 18 of the data store, so that the service scan can tell whether the services of a
// multiplex may have changed since the receiver last looked. The whole list is written whenever
// it changes: a header under key -1 (format words 0 and 4, the record count) and one record of
// four 32-bit words per key from 0 (transport stream id, original network id, version, network
// type); only the newest 100 records (the porting layer's number of multiplexes) are stored.
//
// Any thread may call it: the service scan's thread records versions while the control API
// records one too; a mutex of its own keeps them apart.
#ifndef SLX_SDTVERSIONKEEPER_H
#define SLX_SDTVERSIONKEEPER_H

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class AnyPersistentStorage;

class SDTVersionKeeper {
public:
    enum : uint16_t { TABLE = 18 };
    enum : uint32_t { HEADER_KEY = 0xFFFFFFFFu, FORMAT_WORD_1 = 0, FORMAT_WORD_2 = 4, NO_VERSION = 0xFFFF };

    struct Record {
        uint32_t transportStreamId;
        uint32_t originalNetworkId;
        uint32_t version;
        uint32_t networkType;
    };

    explicit SDTVersionKeeper(AnyPersistentStorage& storage);

    // Appends the stored records to the list; false for a missing or foreign header, or a record
    // that cannot be read (the ones read before it stay).
    bool readFromNVStorage();
    // Writes the list; false at the first storage operation that fails.
    bool saveToNVStorage();

    // Records a version seen (always true); saves when a record was added or changed.
    bool processSdtVersion(unsigned transportStreamId, unsigned originalNetworkId, unsigned version, unsigned networkType);
    // Whether the last processSdtVersion added a record or changed a version.
    bool isSdtVersionChanged() const { return m_changed.load(); }
    // Whether the last processSdtVersion added a record.
    bool isSdtVersionStoredForExistingChannel() const { return m_added.load(); }
    // Whether the stored version differs; unknownResult when the stream has no record.
    bool checkNewSdtVersion(unsigned transportStreamId, unsigned originalNetworkId, unsigned version, unsigned networkType,
                            bool unknownResult) const;
    // Removes the records of a delivery system (17 terrestrial, 4 cable, 34 satellite), saving
    // when any was removed.
    void clearSdtVersionList(unsigned networkType);

    // For a keeper no other thread uses.
    const std::vector<Record>& records() const { return m_records; }

private:
    mutable std::recursive_mutex m_lock;  // guards the records and the table's writes
    AnyPersistentStorage& m_storage;
    std::vector<Record> m_records;
    std::atomic<bool> m_added;
    std::atomic<bool> m_changed;
};

#endif
