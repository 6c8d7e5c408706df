#include "mheg/host/MhegPstPersistentStorage.h"

#include "ivra/diru/DiruNvm.h"
#include "utilities/QuoltTracer.h"

#include <cstring>
#include <new>

static QuoltTracer s_tracer("mheg_nvm", false);

namespace {

void putLe32(unsigned char* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t getLe32(const unsigned char* in) {
    // Each byte is widened to unsigned 32 bits first; as an int, a byte of 0x80 or more shifted by
    // 24 would reach the sign bit.
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

const char kPrefix[] = "pst://";

}  // namespace

MhegPstFileMetadata::MhegPstFileMetadata(const char* text, int index, unsigned length) : serviceIndex(index), size(length) {
    // strncpy() cuts a longer name at kNameLength without a terminator, which the next line
    // supplies, and pads a shorter one with zeros, so encode() can copy the full field.
    if (text != nullptr) std::strncpy(name, text, kNameLength);
    name[kNameLength] = '\0';
}

void MhegPstFileMetadata::encode(unsigned char* out) const {
    // Clearing first gives the bytes that no field covers a fixed value: the service index starts
    // at 12 and the size at 16, both least significant byte first.
    std::memset(out, 0, kSize);
    out[0] = version;
    std::memcpy(out + 1, name, kNameLength);
    out[9] = 0;
    putLe32(out + 12, uint32_t(serviceIndex));
    putLe32(out + 16, size);
}

bool MhegPstFileMetadata::decode(const unsigned char* in, unsigned length, MhegPstFileMetadata& out) {
    // Only the length is checked here; judging the values is left to the caller, as visitFile()
    // does. Data behind the header is ignored.
    if (in == nullptr || length < kSize) return false;
    out.version = in[0];
    std::memcpy(out.name, in + 1, kNameLength);
    out.name[kNameLength] = '\0';
    out.serviceIndex = int32_t(getLe32(in + 12));
    out.size = getLe32(in + 16);
    return true;
}

void MhegPstFileDirectory::update(const MhegPstFileMetadata& metadata) {
    for (MhegPstFileMetadata& entry : m_entries) {
        // The service index is the key, so a service that already has an entry gets it overwritten
        // in place.
        if (entry.serviceIndex == metadata.serviceIndex) {
            entry = metadata;
            return;
        }
    }
    m_entries.push_back(metadata);
}

bool MhegPstFileDirectory::remove(int serviceIndex, MhegPstFileMetadata* out) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->serviceIndex != serviceIndex) continue;
        // Copied before erase() destroys the entry; the return follows at once because the
        // iterator is then no longer valid.
        if (out != nullptr) *out = *it;
        m_entries.erase(it);
        return true;
    }
    return false;
}

bool MhegPstFileDirectory::find(const char* name, MhegPstFileMetadata& out) const {
    if (name == nullptr) return false;
    for (const MhegPstFileMetadata& entry : m_entries) {
        if (std::strcmp(entry.name, name) == 0) {
            out = entry;
            return true;
        }
    }
    return false;
}

bool MhegPstFileDirectory::find(int serviceIndex, MhegPstFileMetadata& out) const {
    for (const MhegPstFileMetadata& entry : m_entries) {
        if (entry.serviceIndex == serviceIndex) {
            out = entry;
            return true;
        }
    }
    return false;
}

SimpleMhegNvmPersistentStorage::SimpleMhegNvmPersistentStorage(int capacity, unsigned maximumFileSize)
    : m_memory("ps", unsigned(capacity)), m_capacity(unsigned(capacity)), m_maximum(maximumFileSize == 0 ? unsigned(capacity) : maximumFileSize) {}

SimpleMhegNvmPersistentStorage::~SimpleMhegNvmPersistentStorage() { SimpleMhegNvmPersistentStorage::closeFile(); }

bool SimpleMhegNvmPersistentStorage::openFileForReading(int, const char* reference) {
    // The first six characters are skipped unseen, as the derived class has checked the prefix;
    // the length test keeps reference + 6 inside the text.
    if (m_state != 0 || reference == nullptr || std::strlen(reference) < 6) return false;
    unsigned length = 0;
    unsigned char* buffer = m_memory.read(reference + 6, length);
    if (buffer == nullptr) return false;
    if (length > m_capacity) {
        m_memory.freeBuffer(buffer);
        return false;
    }
    m_buffer = buffer;
    m_length = length;
    m_position = 0;
    m_state = 1;
    return true;
}

bool SimpleMhegNvmPersistentStorage::openFileForWriting(int, const char* reference, unsigned length) {
    if (m_state != 0 || reference == nullptr || std::strlen(reference) < 6 || length == 0) return false;
    if (length > m_maximum) return false;
    unsigned available = m_memory.getSpaceAvailable();
    // Only the shortfall is asked for: with 60 bytes free and 100 needed, clear() is given 40.
    if (available < length && !clear(length - available)) return false;
    unsigned char* buffer = new (std::nothrow) unsigned char[length];
    if (buffer == nullptr) return false;
    // closeFile() stores the full length, so bytes the caller does not write end up as zeros.
    std::memset(buffer, 0, length);
    m_buffer = buffer;
    m_length = length;
    m_position = 0;
    m_name = reference + 6;
    m_state = 2;
    return true;
}

bool SimpleMhegNvmPersistentStorage::writeToFile(unsigned length, const void* data) {
    // The subtraction cannot wrap, because m_position does not pass m_length, whereas a sum with a
    // huge length could. At position 90 of 100, 10 bytes fit and 11 are refused whole.
    if (m_state != 2 || length == 0 || data == nullptr || m_buffer == nullptr || length > m_length - m_position) return false;
    std::memcpy(m_buffer + m_position, data, length);
    m_position += length;
    return true;
}

bool SimpleMhegNvmPersistentStorage::readFromFile(unsigned length, void* out) {
    if (m_state != 1 || m_buffer == nullptr || out == nullptr || length > m_length - m_position) return false;
    std::memcpy(out, m_buffer + m_position, length);
    m_position += length;
    return true;
}

bool SimpleMhegNvmPersistentStorage::closeFile() {
    // Stays true for a file open for reading and for none at all; a failed store write makes it
    // false, and the buffer is given up all the same.
    bool result = true;
    if (m_state == 2) {
        result = m_memory.write(m_name.c_str(), m_buffer, m_length);
        if (!result) trace_output(&s_tracer, 2, 1, 0, trace_string("%s: not written\n", m_memory.pathFileName(m_name.c_str()).c_str()));
        delete[] m_buffer;
    } else if (m_state == 1) {
        // This buffer came from m_memory.read() and goes back to it, while the write buffer was
        // made with new[]; each needs its own release.
        m_memory.freeBuffer(m_buffer);
    }
    m_buffer = nullptr;
    m_length = 0;
    m_position = 0;
    m_state = 0;
    return result;
}

bool MhegPstPersistentStorage::isValidPstFilename(const char* name) {
    if (name == nullptr || std::strncmp(name, kPrefix, 6) != 0) return false;
    const char* rest = name + 6;
    // One plain name of the store's folder, which the host functions take as safe.
    return std::strlen(rest) <= MhegPstFileMetadata::kNameLength && std::strchr(rest, '/') == nullptr && DIRU_NvmIsSafeName(rest);
}

bool MhegPstPersistentStorage::initialise() {
    // The walk erases files and adds to the directory, so it runs once; a failure is remembered
    // and not retried.
    if (m_walked) return m_walkResult;
    m_walkResult = m_memory.accept(this);
    m_walked = true;
    trace_output(&s_tracer, 3, 1, 0, trace_string("walk %s: %u files known\n", m_walkResult ? "done" : "failed", m_directory.size()));
    return m_walkResult;
}

// Every file is visited: one that cannot be a store file is erased (an unreadable one left for
// the next start-up) and the walk goes on, so the files after it are known.
bool MhegPstPersistentStorage::visitFile(const char* name) {
    unsigned length = 0;
    unsigned char* buffer = m_memory.read(name, length);
    if (buffer == nullptr) {
        // An empty file is erased; one that cannot be read is left for the next start-up.
        if (!m_memory.exists(name) && m_memory.erase(name)) {
            trace_output(&s_tracer, 2, 1, 0, trace_string("%s is empty: erased\n", name));
        } else {
            trace_output(&s_tracer, 2, 1, 0, trace_string("%s unreadable: left\n", name));
        }
        return true;
    }
    MhegPstFileMetadata metadata;
    // decode() comes first: it fills metadata for the later tests and refuses fewer than kSize
    // bytes, so length - kSize cannot wrap. The header must also match the file's own name and
    // exact data size, which is 100 for a file of kSize + 100 bytes.
    bool known = MhegPstFileMetadata::decode(buffer, length, metadata) && metadata.version == MhegPstFileMetadata::kVersion &&
                 isValidPstFilename((std::string(kPrefix) + metadata.name).c_str()) && metadata.nameText() == name &&
                 metadata.size == length - MhegPstFileMetadata::kSize;
    m_memory.freeBuffer(buffer);
    if (known) {
        m_directory.add(metadata);
    } else {
        trace_output(&s_tracer, 2, 1, 0, trace_string("%s is no store file (%u bytes): erased\n", name, length));
        m_memory.erase(name);
    }
    return true;
}

bool MhegPstPersistentStorage::prepareWrite(int serviceIndex, const char* name) {
    // When the name is new to the directory, the service's earlier file is erased here, before the
    // base class measures the free space, so that its room can go to the new file.
    MhegPstFileMetadata existing;
    if (m_directory.find(name, existing)) return true;
    if (!m_directory.find(serviceIndex, existing)) return true;
    // A file already gone (the store was cleared) counts as erased.
    if (!m_memory.erase(existing.name) && m_memory.exists(existing.name)) return false;
    m_directory.remove(serviceIndex, nullptr);
    return true;
}

bool MhegPstPersistentStorage::openFileForWriting(int serviceIndex, const char* name, unsigned size) {
    if (!isValidPstFilename(name) || size > kMaximumData) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("write of %s (%u bytes) refused\n", name != nullptr ? name : "(null)", size));
        return false;
    }
    const char* shortName = name + 6;
    if (!prepareWrite(serviceIndex, shortName)) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("write of %s: the service's earlier file cannot be erased\n", name));
        return false;
    }
    if (!SimpleMhegNvmPersistentStorage::openFileForWriting(serviceIndex, name, size + MhegPstFileMetadata::kSize)) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("write of %s: no room in the store\n", name));
        return false;
    }
    MhegPstFileMetadata metadata(shortName, serviceIndex, size);
    if (!writeMetadata(metadata)) {
        // closeFile() stores the buffer of a file open for writing, so the erase has to come after
        // it.
        SimpleMhegNvmPersistentStorage::closeFile();
        m_memory.erase(shortName);
        return false;
    }
    // The name's old entry (another service may have written it) gives way to this one.
    MhegPstFileMetadata previous;
    // If service 3 holds the name and service 5 now writes it, entry 3 is removed and entry 5 set.
    // The lookup comes before update(), after which the name could match the new entry and leave
    // the old one behind.
    if (m_directory.find(shortName, previous) && previous.serviceIndex != serviceIndex) m_directory.remove(previous.serviceIndex, nullptr);
    m_directory.update(metadata);
    return true;
}

bool MhegPstPersistentStorage::openFileForReading(int serviceIndex, const char* name) {
    if (!isValidPstFilename(name)) return false;
    if (!SimpleMhegNvmPersistentStorage::openFileForReading(serviceIndex, name)) return false;
    MhegPstFileMetadata metadata;
    // Reading the header moves the position past it, so the caller's first readFromFile() starts
    // at the data.
    if (!readMetadata(metadata)) {
        SimpleMhegNvmPersistentStorage::closeFile();
        return false;
    }
    return true;
}

bool MhegPstPersistentStorage::readMetadata(MhegPstFileMetadata& metadata) {
    unsigned char bytes[MhegPstFileMetadata::kSize];
    return readFromFile(sizeof bytes, bytes) && MhegPstFileMetadata::decode(bytes, sizeof bytes, metadata);
}

bool MhegPstPersistentStorage::writeMetadata(const MhegPstFileMetadata& metadata) {
    unsigned char bytes[MhegPstFileMetadata::kSize];
    metadata.encode(bytes);
    // Fills the first kSize bytes of the buffer, so it must run before the caller's data is
    // written.
    return writeToFile(sizeof bytes, bytes);
}
