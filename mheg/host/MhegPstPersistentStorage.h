// The "pst://" store on the recording drive, kept across power cycles:
// - MhegPstFileMetadata, the 20-byte header in front of each file's data (version 1, the name of
//   up to 8 characters NUL-padded to 9 bytes, 2 bytes 0, the writing service's index and the data
//   length, both little-endian), and MhegPstFileDirectory, the headers of the known files;
// - SimpleMhegNvmPersistentStorage, an AnyMhegStorage of whole files in NonVolatileMemory("ps"):
//   a file is read whole on open (reads never pass its end) and written whole on close;
// - MhegPstPersistentStorage (96,000 bytes in all, 120 per file: 100 of data), one file per
//   service: a write of a new name erases the service's earlier file. Its start-up walk visits
//   every file, erasing the short, unreadable-header and wrong-version ones.
// A name is "pst://" and 1 to 8 bytes, none of them "/", "\" or below 0x20, and not "." or "..",
// so every file is the storage folder + "/ps/" + name. Engine thread only.
#ifndef MHEG_HOST_MHEGPSTPERSISTENTSTORAGE_H
#define MHEG_HOST_MHEGPSTPERSISTENTSTORAGE_H

#include "mheg/host/AnyMhegStorage.h"
#include "mheg/host/NonVolatileMemory.h"

#include <cstdint>
#include <string>
#include <vector>

struct MhegPstFileMetadata {
    enum { kSize = 20, kVersion = 1, kNameLength = 8 };

    MhegPstFileMetadata() = default;
    // At most 8 characters of the name are kept.
    MhegPstFileMetadata(const char* name, int serviceIndex, unsigned size);

    void encode(unsigned char* out) const;
    // False for fewer than 20 bytes.
    static bool decode(const unsigned char* in, unsigned length, MhegPstFileMetadata& out);
    std::string nameText() const { return std::string(name); }

    uint8_t version = kVersion;
    char name[kNameLength + 1] = {};
    int32_t serviceIndex = 0;
    uint32_t size = 0;
};

class MhegPstFileDirectory {
public:
    void add(const MhegPstFileMetadata& metadata) { m_entries.push_back(metadata); }
    // Replaces the entry of the same service index, or appends.
    void update(const MhegPstFileMetadata& metadata);
    bool remove(int serviceIndex, MhegPstFileMetadata* out);
    bool find(const char* name, MhegPstFileMetadata& out) const;
    bool find(int serviceIndex, MhegPstFileMetadata& out) const;
    void clear() { m_entries.clear(); }
    unsigned size() const { return unsigned(m_entries.size()); }
    const std::vector<MhegPstFileMetadata>& entries() const { return m_entries; }

private:
    std::vector<MhegPstFileMetadata> m_entries;
};

class SimpleMhegNvmPersistentStorage : public AnyMhegStorage {
public:
    // A maximum of 0 means the capacity.
    SimpleMhegNvmPersistentStorage(int capacity, unsigned maximumFileSize);
    // Stores a file open for writing.
    ~SimpleMhegNvmPersistentStorage() override;

    bool openFileForReading(int serviceIndex, const char* reference) override;
    bool openFileForWriting(int serviceIndex, const char* reference, unsigned length) override;
    bool writeToFile(unsigned length, const void* data) override;
    // Fails, the position kept, for a read past the end of the loaded file.
    bool readFromFile(unsigned length, void* out) override;
    bool closeFile() override;
    unsigned maximumFileSize() const override { return m_maximum; }
    void reset() override {}
    virtual bool clear(unsigned bytes) { return m_memory.clear(bytes); }

protected:
    NonVolatileMemory m_memory;

private:
    unsigned m_capacity;
    unsigned m_maximum;
    int m_state = 0;  // 0 closed, 1 reading, 2 writing
    unsigned char* m_buffer = nullptr;
    unsigned m_length = 0;
    unsigned m_position = 0;
    std::string m_name;
};

class MhegPstPersistentStorage : public SimpleMhegNvmPersistentStorage, public AnyNonVolatileMemoryVisitor {
public:
    enum { kStoreSize = 96000, kMaximumFile = 120, kMaximumData = 100 };

    MhegPstPersistentStorage() : SimpleMhegNvmPersistentStorage(kStoreSize, kMaximumFile) {}

    // The first call walks the store's files; later calls give its result again.
    bool initialise();
    bool visitFile(const char* name) override;
    static bool isValidPstFilename(const char* name);

    bool openFileForWriting(int serviceIndex, const char* name, unsigned size) override;
    bool openFileForReading(int serviceIndex, const char* name) override;
    unsigned maximumFileSize() const override { return kMaximumData; }
    // Never deletes files to make room.
    bool clear(unsigned) override { return false; }
    // Forgets the known files (the store-reset message, after the drive's folder was cleared).
    void reset() override { m_directory.clear(); }

    const MhegPstFileDirectory& directory() const { return m_directory; }

private:
    bool prepareWrite(int serviceIndex, const char* name);
    bool readMetadata(MhegPstFileMetadata& metadata);
    bool writeMetadata(const MhegPstFileMetadata& metadata);

    bool m_walked = false;
    bool m_walkResult = false;
    MhegPstFileDirectory m_directory;
};

#endif
