// StoredTableSerialiser: what the serialisers of the stored lists share: one table of the data
// store written or read as one stream under a version string, the failure named with its table,
// and a write that stores nothing unless every record was written.
#ifndef SLX_STOREDTABLESERIALISER_H
#define SLX_STOREDTABLESERIALISER_H

#include "utilities/QuoltString.h"

#include <cstdint>
#include <initializer_list>

class AnyStreamStorage;
class QuoltTracer;

class StoredTableSerialiser {
public:
    virtual ~StoredTableSerialiser() {}
    // The version string the table's stream is stored under.
    virtual void generateVersion(quolt::String& version) const = 0;
    // What made the last write or read fail ("table 204: cannot read record 3"); empty after a
    // success.
    const quolt::String& failure() const { return m_failure; }

protected:
    StoredTableSerialiser(AnyStreamStorage& storage, unsigned short table, const QuoltTracer& tracer);

    // A version of 32-bit little-endian words.
    static void versionOfWords(quolt::String& version, std::initializer_list<uint32_t> words);
    // Opens the table's stream under its version; false (with the failure noted) when it cannot.
    bool openForWriting();
    bool openForReading();
    // Ends a write: the stream is stored when ok, else dropped; the result.
    bool finishWriting(bool ok);
    // Reads records with read until the stream ends; a record that does not read fails.
    template <typename Read>
    bool readToEnd(int first, Read read) {
        bool ok = true;
        for (int i = first; ok && !atEnd(); ++i) {
            if (!read()) ok = fail("cannot read record", i);
        }
        closeReading();
        return ok;
    }
    // Notes and traces the failure; false.
    bool fail(const char* what, int index = -1);
    // A table that was never written: noted like a failure (the reader has nothing to restore) but
    // traced as information, as every first start meets it.
    bool nothingStored();
    bool atEnd() const;
    void closeReading();
    void clearFailure() { m_failure.clear(); }

    AnyStreamStorage& m_storage;

private:
    bool note(const char* what, int index, unsigned short level);

    unsigned short m_table;
    const QuoltTracer& m_tracer;
    quolt::String m_failure;
};

#endif
