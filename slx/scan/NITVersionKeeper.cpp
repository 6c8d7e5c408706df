/*
 * Remembers the version of each network's NIT per network type and tells whether the latest one
 * differed. A version goes through a search of the records in memory; a new or changed one sets
 * the two flags and rewrites the stored table before the call returns. The mutex is recursive
 * because the public methods that change records call saveToNVStorage, which locks again. The
 * flags are atomics, so they can be read without the lock.
 */
#include "slx/scan/NITVersionKeeper.h"

#include "porting/system/zaz_settings.h"
#include "profile/nvds/AnyPersistentStorage.h"

#include <cstddef>

namespace {

bool writeWord(AnyPersistentStorage& storage, uint32_t key, uint32_t offset, uint32_t value) {
    return storage.write(NITVersionKeeper::TABLE, key, offset, 4, &value);
}

bool readWord(const AnyPersistentStorage& storage, uint32_t key, uint32_t offset, uint32_t& value) {
    return storage.read(NITVersionKeeper::TABLE, key, offset, 4, &value);
}

}  // namespace

NITVersionKeeper::NITVersionKeeper(AnyPersistentStorage& storage)
    : m_storage(storage), m_changed(false), m_storedForExistingChannel(false) {}

bool NITVersionKeeper::processNitVersion(unsigned networkId, unsigned version, NetworkType type) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Both flags describe the latest call alone: a repeated version leaves them false, even when
    // the call before it had found a change.
    m_changed = false;
    m_storedForExistingChannel = false;
    for (NITVersion& record : m_records) {
        if (record.networkId != networkId || record.networkType != static_cast<int>(type)) continue;
        if (record.version == version) return true;
        record.version = version;
        m_changed = true;
        m_storedForExistingChannel = true;
        saveToNVStorage();
        return true;
    }
    m_records.push_back(NITVersion{networkId, version, static_cast<int>(type)});
    m_changed = true;
    m_storedForExistingChannel = true;
    saveToNVStorage();
    return true;
}

bool NITVersionKeeper::clearNitVersionList(NetworkType type) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_storedForExistingChannel = false;
    bool removed = false;
    for (auto it = m_records.begin(); it != m_records.end();) {
        if (it->networkType == static_cast<int>(type)) {
            it = m_records.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed ? saveToNVStorage() : true;
}

bool NITVersionKeeper::saveToNVStorage() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    bool result = writeWord(m_storage, HEADER_KEY, 0, 0) && writeWord(m_storage, HEADER_KEY, 4, FORMAT);
    const uint32_t maximum = static_cast<uint32_t>(ZAZ_SettingsMaxNumberOfMultiplexes());
    uint32_t count = static_cast<uint32_t>(m_records.size());
    // Records are appended, so the newest are at the end and the oldest are left out. With 120
    // records and a maximum of 100, first is 20 and records 20 to 119 go under keys 0 to 99.
    std::size_t first = 0;
    if (count > maximum) {
        first = count - maximum;
        count = maximum;
    }
    uint32_t previous = 0;
    // The old count has to be read before the next write replaces it, as it tells which keys are
    // left over. Going from 5 records to 3 removes keys 3 and 4.
    if (!readWord(m_storage, HEADER_KEY, 8, previous)) previous = 0;
    if (result) result = writeWord(m_storage, HEADER_KEY, 8, count);
    for (uint32_t key = count; key < previous && result; ++key) result = m_storage.remove(TABLE, key);
    for (uint32_t key = 0; key < count && result; ++key) {
        const NITVersion& record = m_records[first + key];
        result = writeWord(m_storage, key, 0, record.networkId) && writeWord(m_storage, key, 4, record.version) &&
                 writeWord(m_storage, key, 8, static_cast<uint32_t>(record.networkType));
    }
    return result;
}

bool NITVersionKeeper::readFromNVStorage() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    uint32_t word0 = 1, format = 0, count = 0;
    if (!readWord(m_storage, HEADER_KEY, 0, word0) || !readWord(m_storage, HEADER_KEY, 4, format)) return false;
    if (word0 != 0 || format != FORMAT) return false;
    if (!readWord(m_storage, HEADER_KEY, 8, count)) return false;
    // Records read before a failed read stay in the list, although the result is then false.
    for (uint32_t key = 0; key < count; ++key) {
        NITVersion record;
        uint32_t type = 0;
        if (!readWord(m_storage, key, 0, record.networkId) || !readWord(m_storage, key, 4, record.version) ||
            !readWord(m_storage, key, 8, type)) {
            return false;
        }
        record.networkType = static_cast<int>(type);
        m_records.push_back(record);
    }
    return true;
}
