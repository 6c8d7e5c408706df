#include "profile/nvds/FlashStreamStorage.h"

#include <cstring>

namespace {

const uint8_t kNameMark[2] = {0x80, 0x01};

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
      m_failed(false) {
    m_name[0] = '\0';
}

FlashStreamStorage::~FlashStreamStorage() {
    // A stream left open for writing was never switched to: its keys are only litter.
    if (m_mode == MODE_WRITING) removeRun(m_table, m_base);
}

bool FlashStreamStorage::initialise() { return m_buffer.initialise(CHUNK_BYTES, *this); }

bool FlashStreamStorage::open(int mode, uint16_t table, const char* name) {
    if (m_mode != MODE_CLOSED || name == nullptr || strlen(name) > MAX_NAME_LENGTH) return false;
    bool opened;
    if (mode == MODE_WRITING) {
        opened = openForWriting(table, name);
    } else if (mode == MODE_READING) {
        opened = openForReading(table, name);
    } else {
        return false;
    }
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

bool FlashStreamStorage::openForWriting(uint16_t table, const char* name) {
    if (m_buffer.capacity() == 0) return false;
    emptyBuffer();
    m_hadRun = currentRun(table, m_oldBase);
    m_base = m_hadRun && m_oldBase == 0 ? SECOND_RUN_BASE : 0;
    // Whatever an earlier, unfinished rewrite left in the free run goes first.
    removeRun(table, m_base);
    if (m_storage.exists(table, m_base)) return false;
    strcpy(m_name, name);
    m_failed = false;
    return true;
}

bool FlashStreamStorage::openForReading(uint16_t table, const char* name) {
    if (!m_storage.exists(table, NAME_KEY)) {
        // No stream was ever stored: an empty stream, unless keys lie there without a name.
        if (m_storage.exists(table, 0)) return false;
        m_base = 0;
        return true;
    }
    uint8_t length = 0;
    size_t nameLength = strlen(name);
    if (!m_storage.read(table, NAME_KEY, 0, 1, &length) || length != 2 + nameLength) return false;
    uint8_t stored[2 + MAX_NAME_LENGTH];
    if (!m_storage.read(table, NAME_KEY, 1, length, stored)) return false;
    if (memcmp(stored, kNameMark, 2) != 0 || memcmp(stored + 2, name, nameLength) != 0) return false;
    return currentRun(table, m_base);
}

bool FlashStreamStorage::commit() {
    size_t nameLength = strlen(m_name);
    uint8_t record[1 + 2 + MAX_NAME_LENGTH + 1];
    record[0] = static_cast<uint8_t>(2 + nameLength);
    memcpy(record + 1, kNameMark, 2);
    memcpy(record + 3, m_name, nameLength);
    record[3 + nameLength] = m_base == SECOND_RUN_BASE ? 1 : 0;
    return m_storage.writeCompleteValue(m_table, NAME_KEY, static_cast<uint32_t>(4 + nameLength), record);
}

void FlashStreamStorage::emptyBuffer() {
    if (m_buffer.used() != 0) m_buffer.initialise(CHUNK_BYTES, *this);
}

int FlashStreamStorage::close() {
    if (m_mode != MODE_WRITING) {
        m_mode = MODE_CLOSED;
        return CLOSE_NOT_WRITING;
    }
    bool stored = !m_failed && m_buffer.flush() && commit();
    if (stored) {
        if (m_hadRun && m_oldBase != m_base) removeRun(m_table, m_oldBase);
    } else {
        emptyBuffer();
        removeRun(m_table, m_base);
    }
    m_mode = MODE_CLOSED;
    return stored ? 1 : 0;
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
