// A named byte stream stored in one table of persistent storage, cut into values of at most
// 1024 bytes under consecutive keys, with a name record under key 0xFFFFFFFF: its length byte N,
// then 0x80, 0x01 and the name bytes (N = 2 + the name's length), then one byte telling which run
// of keys holds the stream (0: keys 0, 1, 2...; 1: keys 0x80000000, 0x80000001...).
//
// A stream being written goes to the run of keys the name record does not point to, and the name
// record is switched to it only when the whole stream is stored; the old stream is then removed.
// A rewrite that fails or is cut by a power loss leaves the old stream readable.
//
// Groups of streams (see AnyStreamStorage): a stream closed inside a group is stored whole but
// not switched to; the name record it will take waits under key 0xFFFFFFFE, followed by the
// number of the group's first table (two bytes, little-endian). Committing writes the list of the
// group's tables (two bytes each) under key 0xFFFFFFFD of that first table: from then on the
// group counts as switched. The waiting name records are then put in place, the old streams
// removed, and the list removed last. Opening a table first settles what a cut left behind: a
// waiting name record whose group list exists is put in place (with the whole group's), one
// without is dropped with its stream.
#ifndef PROFILE_FLASHSTREAMSTORAGE_H
#define PROFILE_FLASHSTREAMSTORAGE_H

#include "profile/nvds/AnyPersistentStorage.h"
#include "profile/nvds/AnyStreamStorage.h"
#include "utilities/AnyStreamBufferConsumer.h"
#include "utilities/StreamBuffer.h"

class FlashStreamStorage : public AnyStreamStorage, public AnyStreamBufferConsumer {
public:
    enum {
        CHUNK_BYTES = 1024,
        MAX_NAME_LENGTH = 16
    };
    static const uint32_t NAME_KEY = 0xFFFFFFFFu;
    static const uint32_t SECOND_RUN_BASE = 0x80000000u;
    static const uint32_t PENDING_KEY = 0xFFFFFFFEu;
    static const uint32_t GROUP_KEY = 0xFFFFFFFDu;
    enum { MAX_GROUP_TABLES = 8 };

    explicit FlashStreamStorage(AnyPersistentStorage& storage);
    ~FlashStreamStorage() override;

    // Gives the stream buffer its 1024 bytes; false when it cannot have them.
    bool initialise();

    bool open(int mode, uint16_t table, const char* name) override;
    bool open(int mode, uint16_t table, const void* name, uint32_t nameLength) override;
    int close() override;
    void discard() override;
    uint32_t write(const void* bytes, uint32_t length) override;
    uint32_t read(void* bytes, uint32_t length) override;
    uint32_t write(const void* bytes, StreamTableType tableType) override { return 0; }
    uint32_t remove(uint32_t index, StreamTableType tableType) override { return 0; }
    uint32_t read(void* bytes, StreamTableType tableType) override { return 0; }
    void delimit() override;
    bool atEndOfStream() const override;
    int interfaceType() const override { return 0; }
    bool beginGroup() override;
    bool commitGroup() override;
    void abandonGroup() override;

    // Stores one chunk of the stream under the next key.
    bool consume(const unsigned char* bytes, unsigned long length) override;

private:
    FlashStreamStorage(const FlashStreamStorage&) = delete;
    FlashStreamStorage& operator=(const FlashStreamStorage&) = delete;

    bool openForWriting(uint16_t table);
    bool openForReading(uint16_t table);
    // The run of keys the table's name record points to; false when there is no name record.
    bool currentRun(uint16_t table, uint32_t& base) const;
    // Removes the consecutive keys of a run from its base, the last one first.
    void removeRun(uint16_t table, uint32_t base);
    // The name record pointing to the run being written; its length.
    uint32_t nameRecord(uint8_t* record) const;
    // Writes the name record pointing to the run being written.
    bool commit();
    // Inside a group: stores the name record the table will take when the group is committed.
    bool hold();
    bool inGroup(uint16_t table) const;
    // Finishes what a power cut left of a group in the table (see above).
    void settle(uint16_t table);
    // Puts in place the waiting name records of the group listed in the table, then removes the
    // list.
    void finishGroup(uint16_t table);
    // Puts the table's waiting name record in place and removes its old stream; false when the
    // record still waits.
    bool applyPending(uint16_t table);
    // Removes the table's waiting name record and the stream it points to.
    void dropPending(uint16_t table);
    // Drops whatever the stream buffer still holds.
    void emptyBuffer();

    int m_mode;
    uint16_t m_table;
    uint32_t m_keyNumber;
    uint32_t m_readPosition;
    StreamBuffer m_buffer;
    AnyPersistentStorage& m_storage;

    uint32_t m_base;          // the first key of the run being read or written
    bool m_hadRun;            // writing: the table had a stream before
    uint32_t m_oldBase;       // writing: that stream's run
    bool m_failed;            // writing: some part of the stream could not be stored
    uint8_t m_name[MAX_NAME_LENGTH];
    uint32_t m_nameLength;

    bool m_grouping;                            // a group is open
    uint16_t m_groupTables[MAX_GROUP_TABLES];   // the tables stored in it, in order
    unsigned m_groupCount;
};

#endif
