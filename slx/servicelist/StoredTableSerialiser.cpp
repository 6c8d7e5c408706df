/*
 * Brackets one pass over a table: opening clears the previous failure and asks the derived class
 * for the version, the records follow, and finishWriting or closeReading ends the pass. Failures
 * go through note, which returns false so that callers can return its result directly.
 */
#include "slx/servicelist/StoredTableSerialiser.h"

#include "profile/nvds/AnyStreamStorage.h"
#include "slx/servicelist/StoredRecord.h"
#include "utilities/QuoltTracer.h"

StoredTableSerialiser::StoredTableSerialiser(AnyStreamStorage& storage, unsigned short table, const QuoltTracer& tracer)
    : m_storage(storage), m_table(table), m_tracer(tracer) {}

void StoredTableSerialiser::versionOfWords(quolt::String& version, std::initializer_list<uint32_t> words) {
    // At most 24 words fit, since a record holds 96 bytes and put32 checks no bounds. The words 1
    // and 2 become 01 00 00 00 02 00 00 00.
    StoredRecord record(static_cast<unsigned>(4 * words.size()));
    unsigned offset = 0;
    for (uint32_t word : words) {
        record.put32(offset, word);
        offset += 4;
    }
    // The length is passed along because the words can contain zero bytes, which would end a plain
    // C string early.
    version.assign(reinterpret_cast<const char*>(record.bytes()), record.size());
}

bool StoredTableSerialiser::fail(const char* what, int index) { return note(what, index, 1); }

bool StoredTableSerialiser::nothingStored() { return note("holds no list", -1, 3); }

bool StoredTableSerialiser::note(const char* what, int index, unsigned short level) {
    m_failure = "table ";
    m_failure << static_cast<int>(m_table);
    m_failure += ": ";
    m_failure += what;
    // A negative index means no record is concerned; index 0 is still printed.
    if (index >= 0) {
        m_failure += " ";
        m_failure << index;
    }
    trace_output(&m_tracer, level, 1, 0, trace_string("%s\n", m_failure.charArray()));
    return false;
}

bool StoredTableSerialiser::openForWriting() {
    m_failure.clear();
    quolt::String version;
    generateVersion(version);
    if (m_storage.open(AnyStreamStorage::MODE_WRITING, m_table, version.charArray(), version.length())) return true;
    return fail("cannot be opened for writing");
}

bool StoredTableSerialiser::openForReading() {
    m_failure.clear();
    quolt::String version;
    generateVersion(version);
    if (m_storage.open(AnyStreamStorage::MODE_READING, m_table, version.charArray(), version.length())) return true;
    return fail("holds another version or is damaged");
}

bool StoredTableSerialiser::finishWriting(bool ok) {
    if (!ok) {
        // No failure is noted here, so whoever passes false should already have called fail.
        m_storage.discard();
        return false;
    }
    return m_storage.close() == 1 || fail("cannot be stored");
}

bool StoredTableSerialiser::atEnd() const { return m_storage.atEndOfStream(); }

void StoredTableSerialiser::closeReading() { m_storage.close(); }
