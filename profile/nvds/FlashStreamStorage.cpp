#include "profile/nvds/FlashStreamStorage.h"

#include <cstring>

namespace {

const uint8_t kNameMark[2] = {0x80, 0x01};

// A waiting name record: the record (its length byte, 0x80 0x01, the name, the run byte), then
// the group's first table.
const uint32_t kMaxNameRecord = 1 + 2 + FlashStreamStorage::MAX_NAME_LENGTH + 1;
const uint32_t kMaxPending = kMaxNameRecord + 2;

uint32_t otherRun(uint32_t base) { return base == FlashStreamStorage::SECOND_RUN_BASE ? 0 : FlashStreamStorage::SECOND_RUN_BASE; }

}  // namespace

FlashStreamStorage::FlashStreamStorage(AnyPersistentStorage& storage)
    : m_mode(MODE_CLOSED),
      m_table(0),
      m_keyNumber(0),
      m_readPosition(0),
      m_storage(storage),
      m_base(0),
      m_hadRun(false),
      m_oldBase(0),
      m_failed(false),
      m_nameLength(0),
      m_grouping(false),
      m_groupCount(0) {}

FlashStreamStorage::~FlashStreamStorage() {
    // A stream left open for writing was never switched to: its keys are only litter. So are the
    // streams of a group never committed.
    discard();
    abandonGroup();
}

bool FlashStreamStorage::initialise() { return m_buffer.initialise(CHUNK_BYTES, *this); }

bool FlashStreamStorage::open(int mode, uint16_t table, const char* name) {
    if (name == nullptr) return false;
    return open(mode, table, name, static_cast<uint32_t>(strlen(name)));
}

bool FlashStreamStorage::open(int mode, uint16_t table, const void* name, uint32_t nameLength) {
    if (m_mode != MODE_CLOSED || (name == nullptr && nameLength != 0) || nameLength > MAX_NAME_LENGTH) return false;
    if (mode != MODE_WRITING && mode != MODE_READING) return false;
    // A table of the open group is neither written twice nor read: its new stream waits.
    if (inGroup(table)) return false;
    if (nameLength != 0) memcpy(m_name, name, nameLength);
    m_nameLength = nameLength;
    settle(table);
    bool opened = mode == MODE_WRITING ? openForWriting(table) : openForReading(table);
    if (!opened) return false;
    m_mode = mode;
    m_table = table;
    m_keyNumber = 0;
    m_readPosition = 0;
    return true;
}

bool FlashStreamStorage::currentRun(uint16_t table, uint32_t& base) const {
    base = 0;
    uint32_t size = 0;
    if (!m_storage.size(table, NAME_KEY, size) || size == 0) return false;
    uint8_t length = 0;
    if (!m_storage.read(table, NAME_KEY, 0, 1, &length)) return false;
    uint8_t run = 0;
    if (size >= 2u + length && m_storage.read(table, NAME_KEY, 1u + length, 1, &run) && run == 1) base = SECOND_RUN_BASE;
    return true;
}

void FlashStreamStorage::removeRun(uint16_t table, uint32_t base) {
    uint32_t count = 0;
    while (m_storage.exists(table, base + count)) ++count;
    while (count > 0) {
        --count;
        m_storage.remove(table, base + count);
    }
}

bool FlashStreamStorage::openForWriting(uint16_t table) {
    if (m_buffer.capacity() == 0) return false;
    emptyBuffer();
    m_hadRun = currentRun(table, m_oldBase);
    m_base = m_hadRun && m_oldBase == 0 ? SECOND_RUN_BASE : 0;
    // Whatever an earlier, unfinished rewrite left in the free run goes first.
    removeRun(table, m_base);
    if (m_storage.exists(table, m_base)) return false;
    m_failed = false;
    return true;
}

bool FlashStreamStorage::openForReading(uint16_t table) {
    if (!m_storage.exists(table, NAME_KEY)) {
        // No stream was ever stored: an empty stream, unless keys lie there without a name.
        if (m_storage.exists(table, 0)) return false;
        m_base = 0;
        return true;
    }
    uint8_t length = 0;
    if (!m_storage.read(table, NAME_KEY, 0, 1, &length) || length != 2 + m_nameLength) return false;
    uint8_t stored[2 + MAX_NAME_LENGTH];
    if (!m_storage.read(table, NAME_KEY, 1, length, stored)) return false;
    if (memcmp(stored, kNameMark, 2) != 0 || (m_nameLength != 0 && memcmp(stored + 2, m_name, m_nameLength) != 0)) return false;
    return currentRun(table, m_base);
}

uint32_t FlashStreamStorage::nameRecord(uint8_t* record) const {
    record[0] = static_cast<uint8_t>(2 + m_nameLength);
    memcpy(record + 1, kNameMark, 2);
    if (m_nameLength != 0) memcpy(record + 3, m_name, m_nameLength);
    record[3 + m_nameLength] = m_base == SECOND_RUN_BASE ? 1 : 0;
    return 4 + m_nameLength;
}

bool FlashStreamStorage::commit() {
    uint8_t record[kMaxNameRecord];
    uint32_t length = nameRecord(record);
    return m_storage.writeCompleteValue(m_table, NAME_KEY, length, record);
}

void FlashStreamStorage::emptyBuffer() {
    if (m_buffer.used() != 0) m_buffer.initialise(CHUNK_BYTES, *this);
}

int FlashStreamStorage::close() {
    if (m_mode != MODE_WRITING) {
        m_mode = MODE_CLOSED;
        return CLOSE_NOT_WRITING;
    }
    bool stored = !m_failed && m_buffer.flush() && (m_grouping ? hold() : commit());
    if (stored) {
        if (!m_grouping && m_hadRun && m_oldBase != m_base) removeRun(m_table, m_oldBase);
    } else {
        emptyBuffer();
        removeRun(m_table, m_base);
    }
    m_mode = MODE_CLOSED;
    return stored ? 1 : 0;
}

void FlashStreamStorage::discard() {
    if (m_mode == MODE_WRITING) {
        emptyBuffer();
        removeRun(m_table, m_base);
    }
    m_mode = MODE_CLOSED;
}

uint32_t FlashStreamStorage::write(const void* bytes, uint32_t length) {
    if (m_mode != MODE_WRITING) return 0;
    if (!m_buffer.append(static_cast<const unsigned char*>(bytes), length)) {
        m_failed = true;
        return 0;
    }
    return length;
}

bool FlashStreamStorage::consume(const unsigned char* bytes, unsigned long length) {
    if (m_mode != MODE_WRITING || length > CHUNK_BYTES) return false;
    if (!m_storage.writeCompleteValue(m_table, m_base + m_keyNumber, static_cast<uint32_t>(length), bytes)) {
        m_failed = true;
        return false;
    }
    ++m_keyNumber;
    return true;
}

uint32_t FlashStreamStorage::read(void* bytes, uint32_t length) {
    if (m_mode != MODE_READING || atEndOfStream()) return 0;
    uint32_t key = m_base + m_keyNumber;
    if (!m_storage.read(m_table, key, m_readPosition, length, bytes)) return 0;
    m_readPosition += length;
    uint32_t size = 0;
    if (m_storage.size(m_table, key, size) && m_readPosition == size && size != 0) {
        ++m_keyNumber;
        m_readPosition = 0;
    }
    return length;
}

void FlashStreamStorage::delimit() { m_buffer.delimit(); }

bool FlashStreamStorage::atEndOfStream() const { return !m_storage.exists(m_table, m_base + m_keyNumber); }

// ---- groups --------------------------------------------------------------------------------

bool FlashStreamStorage::beginGroup() {
    if (m_grouping || m_mode != MODE_CLOSED) return false;
    m_grouping = true;
    m_groupCount = 0;
    return true;
}

bool FlashStreamStorage::inGroup(uint16_t table) const {
    for (unsigned i = 0; i < m_groupCount; ++i) {
        if (m_groupTables[i] == table) return true;
    }
    return false;
}

bool FlashStreamStorage::hold() {
    if (m_groupCount == MAX_GROUP_TABLES) return false;
    uint16_t first = m_groupCount == 0 ? m_table : m_groupTables[0];
    uint8_t pending[kMaxPending];
    uint32_t length = nameRecord(pending);
    pending[length] = static_cast<uint8_t>(first & 0xFF);
    pending[length + 1] = static_cast<uint8_t>(first >> 8);
    if (!m_storage.writeCompleteValue(m_table, PENDING_KEY, length + 2, pending)) {
        m_storage.remove(m_table, PENDING_KEY);
        return false;
    }
    m_groupTables[m_groupCount++] = m_table;
    return true;
}

bool FlashStreamStorage::commitGroup() {
    if (!m_grouping || m_mode != MODE_CLOSED) return false;
    if (m_groupCount == 0) {
        m_grouping = false;
        return true;
    }
    uint8_t list[2 * MAX_GROUP_TABLES];
    for (unsigned i = 0; i < m_groupCount; ++i) {
        list[2 * i] = static_cast<uint8_t>(m_groupTables[i] & 0xFF);
        list[2 * i + 1] = static_cast<uint8_t>(m_groupTables[i] >> 8);
    }
    uint16_t first = m_groupTables[0];
    // The one write that switches the whole group.
    if (!m_storage.writeCompleteValue(first, GROUP_KEY, 2 * m_groupCount, list)) {
        m_storage.remove(first, GROUP_KEY);
        abandonGroup();
        return false;
    }
    m_grouping = false;
    m_groupCount = 0;
    // What this leaves undone (a failed write, a power cut) the next open of any of the tables
    // finishes.
    finishGroup(first);
    return true;
}

void FlashStreamStorage::abandonGroup() {
    for (unsigned i = 0; i < m_groupCount; ++i) dropPending(m_groupTables[i]);
    m_grouping = false;
    m_groupCount = 0;
}

void FlashStreamStorage::settle(uint16_t table) {
    if (m_storage.exists(table, GROUP_KEY)) finishGroup(table);
    if (!m_storage.exists(table, PENDING_KEY)) return;
    uint32_t size = 0;
    uint8_t firstBytes[2];
    if (m_storage.size(table, PENDING_KEY, size) && size >= 2 && m_storage.read(table, PENDING_KEY, size - 2, 2, firstBytes)) {
        uint16_t first = static_cast<uint16_t>(firstBytes[0] | firstBytes[1] << 8);
        if (m_storage.exists(first, GROUP_KEY)) {
            finishGroup(first);
            return;
        }
    }
    dropPending(table);
}

void FlashStreamStorage::finishGroup(uint16_t table) {
    uint32_t size = 0;
    uint8_t list[2 * MAX_GROUP_TABLES];
    if (m_storage.size(table, GROUP_KEY, size) && size <= sizeof list && size % 2 == 0 &&
        m_storage.read(table, GROUP_KEY, 0, size, list)) {
        bool applied = true;
        for (uint32_t i = 0; i < size; i += 2) applied = applyPending(static_cast<uint16_t>(list[i] | list[i + 1] << 8)) && applied;
        // The list stays until every table is switched, so that the next open finishes the rest.
        if (!applied) return;
    }
    m_storage.remove(table, GROUP_KEY);
}

bool FlashStreamStorage::applyPending(uint16_t table) {
    uint32_t size = 0;
    uint8_t pending[kMaxPending];
    if (!m_storage.size(table, PENDING_KEY, size)) return true;  // put in place already
    if (size < 6 || size > kMaxPending || !m_storage.read(table, PENDING_KEY, 0, size, pending) ||
        pending[0] + 4u != size) {
        return m_storage.remove(table, PENDING_KEY);
    }
    uint32_t recordLength = size - 2;
    uint32_t newBase = pending[recordLength - 1] == 1 ? SECOND_RUN_BASE : 0;
    // Leave the waiting record for the next try when the switch cannot be written now.
    if (!m_storage.writeCompleteValue(table, NAME_KEY, recordLength, pending)) return false;
    removeRun(table, otherRun(newBase));
    return m_storage.remove(table, PENDING_KEY);
}

void FlashStreamStorage::dropPending(uint16_t table) {
    uint32_t size = 0;
    uint8_t pending[kMaxPending];
    if (!m_storage.size(table, PENDING_KEY, size)) return;
    if (size >= 6 && size <= kMaxPending && m_storage.read(table, PENDING_KEY, 0, size, pending)) {
        uint32_t waitingBase = pending[size - 3] == 1 ? SECOND_RUN_BASE : 0;
        uint32_t currentBase = 0;
        bool current = currentRun(table, currentBase);
        // Never the stream the table reads.
        if (!current || currentBase != waitingBase) removeRun(table, waitingBase);
    }
    m_storage.remove(table, PENDING_KEY);
}
