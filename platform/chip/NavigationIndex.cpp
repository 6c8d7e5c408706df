/*
 * Stores and searches a navigation index: a fixed header followed by fixed-size entries, with
 * numbers in little-endian order. The constructor checks the header and calls refresh(), which
 * decodes entries into m_entries; calling refresh() again adds what has been appended to the file
 * since. The searches work on m_entries alone and return pointers into it, so a pointer must not
 * be kept across a refresh() that may grow the vector.
 */
#include "platform/chip/NavigationIndex.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char kMagic[4] = {'Q', 'N', 'A', 'V'};

// Written byte by byte, so the file does not depend on the host's byte order: 0x1234 is stored as
// 34 12.
void put16(uint8_t* p, unsigned v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* p, uint32_t v) {
    for (unsigned i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void put64(uint8_t* p, uint64_t v) {
    for (unsigned i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

unsigned get16(const uint8_t* p) { return p[0] | (unsigned(p[1]) << 8); }

uint32_t get32(const uint8_t* p) {
    uint32_t v = 0;
    for (unsigned i = 0; i < 4; ++i) v |= uint32_t(p[i]) << (8 * i);
    return v;
}

uint64_t get64(const uint8_t* p) {
    uint64_t v = 0;
    for (unsigned i = 0; i < 8; ++i) v |= uint64_t(p[i]) << (8 * i);
    return v;
}

}  // namespace

void NavigationIndex::encodeHeader(const Header& header, uint8_t* bytes) {
    // Clears the bytes that no field covers, such as 12 to 15, so that they are written as zero.
    std::memset(bytes, 0, HEADER_BYTES);
    std::memcpy(bytes, kMagic, sizeof kMagic);
    put16(bytes + 4, VERSION);
    put16(bytes + 6, HEADER_BYTES);
    put16(bytes + 8, ENTRY_BYTES);
    put16(bytes + 10, header.flags);
    put64(bytes + 16, header.chunkBytes);
    put64(bytes + 24, header.startOffset);
}

bool NavigationIndex::decodeHeader(const uint8_t* bytes, Header* header) {
    // Version and both record sizes must match exactly, because entries are located by these
    // constants. On a mismatch the caller's header is left untouched.
    if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0 || get16(bytes + 4) != VERSION || get16(bytes + 6) != HEADER_BYTES ||
        get16(bytes + 8) != ENTRY_BYTES) {
        return false;
    }
    header->flags = get16(bytes + 10);
    header->chunkBytes = get64(bytes + 16);
    header->startOffset = get64(bytes + 24);
    return true;
}

void NavigationIndex::encodeEntry(const NavigationEntry& entry, uint8_t* bytes) {
    put64(bytes, entry.offset);
    put64(bytes + 8, entry.timestamp);
    put32(bytes + 16, entry.timeMs);
    put32(bytes + 20, entry.flags);
}

void NavigationIndex::decodeEntry(const uint8_t* bytes, NavigationEntry* entry) {
    entry->offset = get64(bytes);
    entry->timestamp = get64(bytes + 8);
    entry->timeMs = get32(bytes + 16);
    entry->flags = get32(bytes + 20);
}

NavigationIndex::NavigationIndex(const std::string& path)
    : m_path(path), m_file(std::fopen(path.c_str(), "rb")), m_valid(false), m_header(), m_readBytes(0) {
    // A file that cannot be opened, is too short or has a foreign header leaves m_valid false, and
    // refresh() then returns false.
    if (m_file == nullptr) return;
    uint8_t bytes[HEADER_BYTES];
    if (std::fread(bytes, 1, sizeof bytes, m_file) != sizeof bytes || !decodeHeader(bytes, &m_header)) return;
    m_valid = true;
    m_readBytes = HEADER_BYTES;
    refresh();
}

// Moves the start forward in place; an offset equal to or below the present one is refused. An
// index already open keeps the start it read in its constructor.
bool NavigationIndex::setStartOffset(const std::string& path, uint64_t offset) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    uint8_t bytes[HEADER_BYTES];
    Header header;
    bool ok = ::pread(fd, bytes, sizeof bytes, 0) == static_cast<ssize_t>(sizeof bytes) && decodeHeader(bytes, &header) &&
              offset > header.startOffset;
    if (ok) {
        // Eight bytes inside the first block: a cut leaves the old start or the new one.
        put64(bytes + 24, offset);
        ok = ::pwrite(fd, bytes + 24, 8, 24) == 8 && ::fsync(fd) == 0;
    }
    ::close(fd);
    return ok;
}

// An index over entries held in memory. It has no file, so refresh() succeeds without doing
// anything and the entry times stay as given, without being shifted to a base.
NavigationIndex::NavigationIndex(std::vector<NavigationEntry> entries)
    : m_file(nullptr), m_valid(true), m_header(), m_readBytes(0), m_entries(std::move(entries)) {}

NavigationIndex::~NavigationIndex() {
    if (m_file != nullptr) std::fclose(m_file);
}

bool NavigationIndex::refresh() {
    if (!m_valid) return false;
    if (m_file == nullptr) return true;
    // Reading again from where the last whole entry ended picks up what a writer appended.
    std::clearerr(m_file);
    if (std::fseek(m_file, static_cast<long>(m_readBytes), SEEK_SET) != 0) return true;
    uint8_t bytes[ENTRY_BYTES * 256];
    for (;;) {
        size_t got = std::fread(bytes, 1, sizeof bytes, m_file);
        size_t whole = got / ENTRY_BYTES;
        for (size_t i = 0; i < whole; ++i) {
            NavigationEntry entry;
            decodeEntry(bytes + i * ENTRY_BYTES, &entry);
            // Entries before the start are skipped but still count in m_readBytes, so they are not
            // read again.
            if (entry.offset < m_header.startOffset) continue;
            // The first entry kept sets the zero point for the rest, also over later refreshes:
            // times 5000 and 5500 become 0 and 500.
            if (!m_haveBase) {
                m_haveBase = true;
                m_baseMs = entry.timeMs;
            }
            // Unsigned subtraction also holds when the 32-bit time wraps: base 4294967000 and time
            // 200 give 496.
            entry.timeMs -= m_baseMs;
            m_entries.push_back(entry);
        }
        // Advances by whole entries only. If two and a half were read, the next refresh starts at
        // the third.
        m_readBytes += whole * ENTRY_BYTES;
        if (got < sizeof bytes) {
            // A partly written entry is read again next time.
            break;
        }
    }
    return true;
}

// Finds the last random access entry not later than timeMs, or else the first eligible one after
// it; null when no entry qualifies. With entries at 0, 2000 and 4000, a time of 3000 gives 2000,
// but gives 4000 if minOffset rules out the first two.
const NavigationEntry* NavigationIndex::randomAccessAtOrBefore(uint32_t timeMs, uint64_t minOffset) const {
    const NavigationEntry* found = nullptr;
    const NavigationEntry* firstAfter = nullptr;
    for (const NavigationEntry& entry : m_entries) {
        if (entry.offset < minOffset || (entry.flags & ENTRY_RANDOM_ACCESS) == 0) continue;
        if (firstAfter == nullptr) firstAfter = &entry;
        // Stopping here relies on entry times not decreasing through the list.
        if (entry.timeMs > timeMs) break;
        found = &entry;
    }
    return found != nullptr ? found : firstAfter;
}

const NavigationEntry* NavigationIndex::randomAccessAfter(uint64_t offset) const {
    for (const NavigationEntry& entry : m_entries) {
        // Strictly greater, so passing the offset of the last result steps on to the next random
        // access entry.
        if (entry.offset > offset && (entry.flags & ENTRY_RANDOM_ACCESS) != 0) return &entry;
    }
    return nullptr;
}

const NavigationEntry* NavigationIndex::firstAtOrAfter(uint64_t offset) const {
    // The binary search needs the entries in ascending order of offset.
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), offset,
                               [](const NavigationEntry& entry, uint64_t value) { return entry.offset < value; });
    return it == m_entries.end() ? nullptr : &*it;
}
