// PS and MhegRamPersistentStorage: the "ram://" store, a 1024-byte area in memory with 32
// directory entries that passes values between applications while the engine runs. Files lie
// back to back in the order they were made; the oldest is evicted when entries or space run out.
// Only the last path component names a file (at most 8 bytes, padded with spaces). A new file's
// bytes are cleared, so a reader never sees an earlier file's data. Engine thread only.
#ifndef MHEG_HOST_MHEGRAMPERSISTENTSTORAGE_H
#define MHEG_HOST_MHEGRAMPERSISTENTSTORAGE_H

#include "mheg/host/AnyMhegStorage.h"

#include <cstdint>

class PS {
public:
    enum : uint16_t { kNone = 0xFFFF };
    enum { kEntries = 32, kDataSize = 1024, kNameSize = 8 };

    static bool init();
    static void close();
    // The 8-byte name of a path (its last component, padded with spaces); false when longer.
    static bool getFileName(const char* path, char* name);
    static uint16_t getDirIndex(const char* name);
    static uint16_t openFile(const char* path);
    static uint16_t newFile(const char* path, unsigned size);
    static bool read(uint16_t index, unsigned length, void* destination);
    static bool write(uint16_t index, unsigned length, const void* source);
    static void recoverFileSpace(uint16_t index);
    static bool getNewDirIndex(unsigned size, uint16_t& index, uint16_t& offset);
    // For tests and the console: entries in use and data bytes in use.
    static unsigned entries();
    static unsigned bytesInUse();
};

class MhegRamPersistentStorage : public AnyMhegStorage {
public:
    explicit MhegRamPersistentStorage(int maximumFileSize) : m_maximum(maximumFileSize) {}

    bool openFileForReading(int serviceIndex, const char* name) override;
    bool openFileForWriting(int serviceIndex, const char* name, unsigned size) override;
    bool readFromFile(unsigned length, void* destination) override;
    bool writeToFile(unsigned length, const void* source) override;
    bool closeFile() override;
    unsigned maximumFileSize() const override { return unsigned(m_maximum); }
    void reset() override {}

private:
    int m_maximum;
    uint16_t m_index = PS::kNone;
    int m_mode = 0;  // 0 none, 1 reading, 2 writing
};

#endif
