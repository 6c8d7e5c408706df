#include "mheg/host/MhegRamPersistentStorage.h"

#include <cstring>
#include <new>

namespace {

struct Entry {
    char name[PS::kNameSize];
    uint16_t offset;
    uint16_t size;
    uint16_t position;
};

Entry* s_directory = nullptr;
unsigned char* s_data = nullptr;
uint16_t s_entries = 0;
uint16_t s_bytes = 0;

}  // namespace

bool PS::init() {
    close();
    s_directory = new (std::nothrow) Entry[kEntries];
    s_data = new (std::nothrow) unsigned char[kDataSize];
    if (s_directory == nullptr || s_data == nullptr) {
        close();
        return false;
    }
    std::memset(s_directory, 0, sizeof(Entry) * kEntries);
    std::memset(s_data, 0, kDataSize);
    return true;
}

void PS::close() {
    delete[] s_directory;
    delete[] s_data;
    s_directory = nullptr;
    s_data = nullptr;
    s_entries = 0;
    s_bytes = 0;
}

unsigned PS::entries() { return s_entries; }
unsigned PS::bytesInUse() { return s_bytes; }

bool PS::getFileName(const char* path, char* name) {
    if (path == nullptr) return false;
    const char* slash = std::strrchr(path, '/');
    const char* last = slash != nullptr ? slash + 1 : path;
    size_t length = std::strlen(last);
    if (length > kNameSize) return false;
    std::memset(name, ' ', kNameSize);
    std::memcpy(name, last, length);
    return true;
}

uint16_t PS::getDirIndex(const char* name) {
    if (s_directory == nullptr) return kNone;
    for (uint16_t i = 0; i < s_entries; ++i)
        if (std::memcmp(s_directory[i].name, name, kNameSize) == 0) return i;
    return kNone;
}

uint16_t PS::openFile(const char* path) {
    char name[kNameSize];
    if (!getFileName(path, name)) return kNone;
    uint16_t index = getDirIndex(name);
    if (index != kNone) s_directory[index].position = 0;
    return index;
}

void PS::recoverFileSpace(uint16_t index) {
    if (s_directory == nullptr || index >= s_entries) return;
    uint16_t size = s_directory[index].size;
    uint16_t offset = s_directory[index].offset;
    std::memmove(s_data + offset, s_data + offset + size, s_bytes - offset - size);
    for (uint16_t i = index + 1; i < s_entries; ++i) {
        s_directory[i].offset = uint16_t(s_directory[i].offset - size);
        s_directory[i - 1] = s_directory[i];
    }
    s_bytes = uint16_t(s_bytes - size);
    --s_entries;
}

bool PS::getNewDirIndex(unsigned size, uint16_t& index, uint16_t& offset) {
    if (s_directory == nullptr || size > kDataSize) return false;
    while (s_entries >= kEntries || s_bytes + size > kDataSize) recoverFileSpace(0);
    index = s_entries;
    offset = s_bytes;
    return true;
}

uint16_t PS::newFile(const char* path, unsigned size) {
    if (size > kDataSize || s_directory == nullptr) return kNone;
    char name[kNameSize];
    if (!getFileName(path, name)) return kNone;
    uint16_t existing = getDirIndex(name);
    if (existing != kNone) recoverFileSpace(existing);
    uint16_t index = kNone, offset = 0;
    if (!getNewDirIndex(size, index, offset)) return kNone;
    Entry& entry = s_directory[index];
    std::memcpy(entry.name, name, kNameSize);
    entry.offset = offset;
    entry.size = uint16_t(size);
    entry.position = 0;
    // Cleared: what a writer leaves unwritten reads as zeros, not as an evicted file's bytes.
    std::memset(s_data + offset, 0, size);
    s_bytes = uint16_t(s_bytes + size);
    ++s_entries;
    return index;
}

bool PS::read(uint16_t index, unsigned length, void* destination) {
    if (s_directory == nullptr || index >= s_entries || destination == nullptr) return false;
    Entry& entry = s_directory[index];
    if (unsigned(entry.position) + length > entry.size) return false;
    std::memcpy(destination, s_data + entry.offset + entry.position, length);
    entry.position = uint16_t(entry.position + length);
    return true;
}

bool PS::write(uint16_t index, unsigned length, const void* source) {
    if (s_directory == nullptr || index >= s_entries || source == nullptr) return false;
    Entry& entry = s_directory[index];
    if (unsigned(entry.position) + length > entry.size) return false;
    std::memcpy(s_data + entry.offset + entry.position, source, length);
    entry.position = uint16_t(entry.position + length);
    return true;
}

bool MhegRamPersistentStorage::openFileForReading(int, const char* name) {
    if (m_mode != 0) return false;
    uint16_t index = PS::openFile(name);
    if (index == PS::kNone) return false;
    m_index = index;
    m_mode = 1;
    return true;
}

bool MhegRamPersistentStorage::openFileForWriting(int, const char* name, unsigned size) {
    if (m_mode != 0) return false;
    uint16_t index = PS::newFile(name, size);
    if (index == PS::kNone) return false;
    m_index = index;
    m_mode = 2;
    return true;
}

bool MhegRamPersistentStorage::readFromFile(unsigned length, void* destination) {
    return m_mode == 1 && PS::read(m_index, length, destination);
}

bool MhegRamPersistentStorage::writeToFile(unsigned length, const void* source) {
    return m_mode == 2 && PS::write(m_index, length, source);
}

bool MhegRamPersistentStorage::closeFile() {
    m_index = PS::kNone;
    m_mode = 0;
    return true;
}
