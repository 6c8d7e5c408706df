/*
 * Holds one version number per pair of transport stream id and original network id and tells
 * whether a version just read differs from it. readFromNVStorage fills the list, processSdtVersion
 * updates it and saves on a change, and checkNewSdtVersion compares without recording. The order
 * of the list is that of first sighting: a new pair goes to the back, a changed one keeps its
 * place, and a save leaves out the front when there are too many. The mutex is recursive because
 * the methods that change the list call saveToNVStorage while they hold it.
 */
#include "slx/acquisition/SDTVersionKeeper.h"

#include "porting/system/zaz_settings.h"
#include "profile/nvds/AnyPersistentStorage.h"
#include "utilities/QuoltTracer.h"

#include <cstddef>

namespace {

QuoltTracer s_tracer("SDTVersions", false);

// The number of records stored, read once when the program's static data are set up.
const uint32_t s_maximumRecords = static_cast<uint32_t>(ZAZ_SettingsMaxNumberOfMultiplexes());

// The count follows the two format words, which take bytes 0-3 and 4-7 of the header.
enum : uint32_t { COUNT_OFFSET = 8, WORD = 4 };

bool writeWord(AnyPersistentStorage& storage, uint32_t key, uint32_t offset, uint32_t value) {
    return storage.write(SDTVersionKeeper::TABLE, key, offset, WORD, &value);
}

bool readWord(const AnyPersistentStorage& storage, uint32_t key, uint32_t offset, uint32_t& value) {
    return storage.read(SDTVersionKeeper::TABLE, key, offset, WORD, &value);
}

// Whether a record of the type is one of the delivery system's.
bool ofDeliverySystem(uint32_t recordType, unsigned system) {
    // 17 is 0x11 and 34 is 0x22, so one shared bit is enough: types 1, 16 and 17 belong to system
    // 17, types 2, 32 and 34 to system 34. Type 4 has to match exactly.
    switch (system) {
        case 17:
            return (recordType & 0x11u) != 0;
        case 4:
            return recordType == 4;
        case 34:
            return (recordType & 0x22u) != 0;
        default:
            return false;
    }
}

}  // namespace

SDTVersionKeeper::SDTVersionKeeper(AnyPersistentStorage& storage) : m_storage(storage), m_added(false), m_changed(false) {}

bool SDTVersionKeeper::readFromNVStorage() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    uint32_t word1 = 0, word2 = 0;
    // Both format words are checked before anything is appended, so a foreign header leaves the
    // list as it was.
    if (!readWord(m_storage, HEADER_KEY, 0, word1) || !readWord(m_storage, HEADER_KEY, WORD, word2)) return false;
    if (word1 != FORMAT_WORD_1 || word2 != FORMAT_WORD_2) return false;
    uint32_t count = 0;
    bool result = readWord(m_storage, HEADER_KEY, COUNT_OFFSET, count);
    for (uint32_t i = 0; i < count && result; ++i) {
        Record r;
        result = readWord(m_storage, i, 0, r.transportStreamId) && readWord(m_storage, i, 4, r.originalNetworkId) &&
                 readWord(m_storage, i, 8, r.version) && readWord(m_storage, i, 12, r.networkType);
        if (result) m_records.push_back(r);
    }
    return result;
}

bool SDTVersionKeeper::saveToNVStorage() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    bool ok = writeWord(m_storage, HEADER_KEY, 0, FORMAT_WORD_1) && writeWord(m_storage, HEADER_KEY, WORD, FORMAT_WORD_2);
    uint32_t n = static_cast<uint32_t>(m_records.size());
    uint32_t first = 0;
    // With 120 records and a maximum of 100, first is 20 and keys 0-99 receive list entries
    // 20-119. The list in memory keeps all 120.
    if (n > s_maximumRecords) {
        first = n - s_maximumRecords;
        n = s_maximumRecords;
    }
    uint32_t previous = 0;
    // The old count has to be read before the new one overwrites it, as it tells which keys are
    // left over: going from 5 records to 3 removes keys 3 and 4. An unreadable count becomes 0 and
    // nothing is removed.
    if (!readWord(m_storage, HEADER_KEY, COUNT_OFFSET, previous)) previous = 0;
    if (ok) ok = writeWord(m_storage, HEADER_KEY, COUNT_OFFSET, n);
    for (uint32_t key = n; key < previous && ok; ++key) ok = m_storage.remove(TABLE, key);
    for (uint32_t j = 0; j < n && ok; ++j) {
        const Record& r = m_records[first + j];
        ok = writeWord(m_storage, j, 0, r.transportStreamId) && writeWord(m_storage, j, 4, r.originalNetworkId) &&
             writeWord(m_storage, j, 8, r.version) && writeWord(m_storage, j, 12, r.networkType);
    }
    return ok;
}

bool SDTVersionKeeper::processSdtVersion(unsigned transportStreamId, unsigned originalNetworkId, unsigned version, unsigned networkType) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_changed = false;
    m_added = false;
    for (Record& r : m_records) {
        if (r.transportStreamId != transportStreamId || r.originalNetworkId != originalNetworkId) continue;
        // A version already known ends here with both flags false and no write to the storage.
        if (r.version == version) return true;
        r.version = version;
        m_changed = true;
        saveToNVStorage();
        return true;
    }
    m_records.push_back(Record{transportStreamId, originalNetworkId, version, networkType});
    m_changed = true;
    m_added = true;
    saveToNVStorage();
    return true;
}

// The network type plays no part in the comparison, and the flags of the last processSdtVersion
// are left alone.
bool SDTVersionKeeper::checkNewSdtVersion(unsigned transportStreamId, unsigned originalNetworkId, unsigned version, unsigned,
                                          bool unknownResult) const {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (const Record& r : m_records) {
        if (r.transportStreamId == transportStreamId && r.originalNetworkId == originalNetworkId) return r.version != version;
    }
    return unknownResult;
}

void SDTVersionKeeper::clearSdtVersionList(unsigned networkType) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    bool removed = false;
    // Going backwards, an erase moves only records already looked at. The test before the
    // decrement ends the loop at 0 without wrapping, also for an empty list.
    for (std::size_t i = m_records.size(); i-- > 0;) {
        if (ofDeliverySystem(m_records[i].networkType, networkType)) {
            m_records.erase(m_records.begin() + static_cast<long>(i));
            removed = true;
        }
    }
    m_changed = false;
    m_added = false;
    if (removed) saveToNVStorage();
}
