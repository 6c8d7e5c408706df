// A named sequential byte stream kept in one table of persistent storage: written once from the
// start, read back in the pieces it was written in.
#ifndef PROFILE_ANYSTREAMSTORAGE_H
#define PROFILE_ANYSTREAMSTORAGE_H

#include <cstdint>

// The table kinds of the table-wise operations (which the flash stream storage does not offer).
enum StreamTableType { STREAM_TABLE_NONE = 0 };

class AnyStreamStorage {
public:
    enum Mode { MODE_CLOSED = 0, MODE_READING = 1, MODE_WRITING = 2 };
    // What close() returns when the stream was not open for writing.
    enum { CLOSE_NOT_WRITING = 2 };

    // Opens the stream of a table for reading or writing under its name (at most 16 characters).
    virtual bool open(int mode, uint16_t table, const char* name) = 0;
    // The same under a name of any bytes, zero bytes included (at most 16).
    virtual bool open(int mode, uint16_t table, const void* name, uint32_t nameLength) = 0;
    // Closes the stream; after writing 1 when everything written is stored, 0 when not; 2 when
    // the stream was not open for writing.
    virtual int close() = 0;
    // Closes a stream being written without storing it: the table keeps the stream it had.
    // Nothing for a stream being read or no stream.
    virtual void discard() = 0;
    // Appends bytes to the stream being written; the length, or 0 on failure.
    virtual uint32_t write(const void* bytes, uint32_t length) = 0;
    // Reads the next piece of the stream; the length, or 0 at the end or on failure.
    virtual uint32_t read(void* bytes, uint32_t length) = 0;
    virtual uint32_t write(const void* bytes, StreamTableType tableType) = 0;
    virtual uint32_t remove(uint32_t index, StreamTableType tableType) = 0;
    virtual uint32_t read(void* bytes, StreamTableType tableType) = 0;
    // Marks the end of a record: a stored piece never ends inside a record.
    virtual void delimit() = 0;
    virtual bool atEndOfStream() const = 0;
    virtual int interfaceType() const = 0;

    // Streams of several tables that must change together. Between beginGroup() and
    // commitGroup() every stream closed after writing is stored whole but its table keeps
    // reading its old stream; commitGroup() switches all of them at once: a power cut at any
    // moment leaves every table of the group on its old stream or every one on its new stream.
    // abandonGroup() drops the new streams. A table may be written once per group, and no other
    // stream storage may open a table of a group before it is committed or abandoned.
    // beginGroup() is false while a group or a stream is open; commitGroup() is false when no
    // group is open or the switch could not be recorded (the group is then abandoned).
    virtual bool beginGroup() = 0;
    virtual bool commitGroup() = 0;
    virtual void abandonGroup() = 0;
    virtual ~AnyStreamStorage() {}
};

#endif
