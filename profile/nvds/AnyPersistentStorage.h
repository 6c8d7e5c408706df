// Persistent values addressed by a 16-bit table number and a 32-bit key: what the middleware
// keeps across restarts (service list tables, the application's persistent blocks, the clock's
// saved record). Offsets and sizes are byte counts; results are true or false.
#ifndef PROFILE_ANYPERSISTENTSTORAGE_H
#define PROFILE_ANYPERSISTENTSTORAGE_H

#include <cstdint>

class AnyPersistentStorage {
public:
    // Copies size bytes of the value from the offset.
    virtual bool read(uint16_t table, uint32_t key, uint32_t offset, uint32_t size, void* destination) const = 0;
    // Writes size bytes at the offset of the value, creating or growing it.
    virtual bool write(uint16_t table, uint32_t key, uint32_t offset, uint32_t size, const void* source) = 0;
    // Replaces the whole value.
    virtual bool writeCompleteValue(uint16_t table, uint32_t key, uint32_t size, const void* source) = 0;
    // The value's length; size 0 when the result is false.
    virtual bool size(uint16_t table, uint32_t key, uint32_t& size) const = 0;
    virtual bool exists(uint16_t table, uint32_t key) const = 0;
    virtual bool remove(uint16_t table, uint32_t key) = 0;
    // Removes every value of the table.
    virtual bool removeAll(uint16_t table) = 0;
    // Removes every value of every table.
    virtual bool clear() = 0;
    virtual bool backup() = 0;
    virtual bool restoreFromBackup() = 0;
    virtual ~AnyPersistentStorage() {}
};

#endif
