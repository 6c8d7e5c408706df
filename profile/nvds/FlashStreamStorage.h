// A named byte stream stored in one table of persistent storage, cut into values of at most
// 1024 bytes under consecutive keys, with a name record under key 0xFFFFFFFF: its length byte N,
// then 0x80, 0x01 and the name (N = 2 + the name's length), then one byte telling which run of
// keys holds the stream (0: keys 0, 1, 2...; 1: keys 0x80000000, 0x80000001...).
//
// A stream being written goes to the run of keys the name record does not point to, and the name
// record is switched to it only when the whole stream is stored; the old stream is then removed.
// A rewrite that fails or is cut by a power loss leaves the old stream readable.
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

    explicit FlashStreamStorage(AnyPersistentStorage& storage);
    ~FlashStreamStorage() override;

    // Gives the stream buffer its 1024 bytes; false when it cannot have them.
    bool initialise();

    bool open(int mode, uint16_t table, const char* name) override;
    int close() override;
    uint32_t write(const void* bytes, uint32_t length) override;
    uint32_t read(void* bytes, uint32_t length) override;
    uint32_t write(const void* bytes, StreamTableType tableType) override { return 0; }
    uint32_t remove(uint32_t index, StreamTableType tableType) override { return 0; }
    uint32_t read(void* bytes, StreamTableType tableType) override { return 0; }
    void delimit() override;
    bool atEndOfStream() const override;
    int interfaceType() const override { return 0; }

    // Stores one chunk of the stream under the next key.
    bool consume(const unsigned char* bytes, unsigned long length) override;

private:
    FlashStreamStorage(const FlashStreamStorage&) = delete;
    FlashStreamStorage& operator=(const FlashStreamStorage&) = delete;

    bool openForWriting(uint16_t table, const char* name);
    bool openForReading(uint16_t table, const char* name);
    // The run of keys the table's name record points to; false when there is no name record.
    bool currentRun(uint16_t table, uint32_t& base) const;
    // Removes the consecutive keys of a run from its base, the last one first.
    void removeRun(uint16_t table, uint32_t base);
    // Writes the name record pointing to the run being written.
    bool commit();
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
    char m_name[MAX_NAME_LENGTH + 1];
};

#endif
