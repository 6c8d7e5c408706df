// The record walker and the group writer the booking file formats share: a walker over the
// records between the header and the CRC record that stops at a record running past them, and a
// writer that adds records group by group, each group within the kind's buffer size.
#ifndef BOOKING_SYSTEM_STORAGERECORDS_H
#define BOOKING_SYSTEM_STORAGERECORDS_H

#include "booking_system/StorageHelper.h"
#include "utilities/UString.h"

#include <cstdint>
#include <vector>

class RecordWalker {
public:
    // The records of a file whose size, header and CRC were checked.
    explicit RecordWalker(const std::vector<unsigned char>& file)
        : m_pos(file.data() + StorageHelper::HEADER_SIZE), m_end(file.data() + file.size() - StorageHelper::CRC_RECORD_SIZE),
          m_tag(0), m_length(0), m_value(nullptr), m_broken(false) {}
    // Steps to the next record; false at the CRC record or at a record that runs past it.
    bool next() {
        if (m_end - m_pos < 4) {
            m_broken = m_pos != m_end;
            return false;
        }
        m_tag = static_cast<unsigned>(m_pos[0] << 8 | m_pos[1]);
        m_length = static_cast<unsigned>(m_pos[2] << 8 | m_pos[3]);
        if (m_end - m_pos - 4 < static_cast<long>(m_length)) {
            m_broken = true;
            return false;
        }
        m_value = m_pos + 4;
        m_pos += 4 + m_length;
        return true;
    }
    // Whether the walk ended exactly at the CRC record.
    bool complete() const { return !m_broken && m_pos == m_end; }
    // Peeks: the tag and length of the next record, false when none is whole.
    bool peek(unsigned& tag, unsigned& length) const {
        if (m_end - m_pos < 4) return false;
        tag = static_cast<unsigned>(m_pos[0] << 8 | m_pos[1]);
        length = static_cast<unsigned>(m_pos[2] << 8 | m_pos[3]);
        return m_end - m_pos - 4 >= static_cast<long>(length);
    }
    bool atEnd() const { return m_pos == m_end; }
    unsigned tag() const { return m_tag; }
    unsigned length() const { return m_length; }
    const unsigned char* value() const { return m_value; }
    // The value as an unsigned integer of its length (at most 4 bytes are taken).
    uint32_t integer() const {
        uint32_t v = 0;
        for (unsigned i = 0; i < m_length && i < 4; ++i) v = v << 8 | m_value[i];
        return v;
    }
    uint8_t u8() const { return static_cast<uint8_t>(integer()); }
    uint16_t u16() const { return static_cast<uint16_t>(integer()); }
    uint32_t u32() const { return integer(); }
    UString text() const { return UString(m_value, m_length); }

private:
    const unsigned char* m_pos;
    const unsigned char* m_end;
    unsigned m_tag;
    unsigned m_length;
    const unsigned char* m_value;
    bool m_broken;
};

class RecordGroups {
public:
    class Writer {
    public:
        Writer(unsigned char* start, unsigned char* end) : m_pos(start), m_end(end) {}
        template <typename T>
        void add(unsigned tag, const T& value) {
            m_pos = StorageHelper::addToBuffer(m_pos, m_end, tag, value);
        }
        void addBytes(unsigned tag, const unsigned char* bytes, unsigned n) { m_pos = StorageHelper::addBytes(m_pos, m_end, tag, bytes, n); }
        unsigned char* position() const { return m_pos; }

    private:
        unsigned char* m_pos;
        unsigned char* m_end;
    };

    RecordGroups(std::vector<unsigned char>& file, unsigned bufferSize) : m_file(file), m_buffer(bufferSize) {}
    // Adds the records the function writes as one group; false (nothing added) when they do not
    // fit the buffer.
    template <typename F>
    bool group(F write) {
        Writer w(m_buffer.data(), m_buffer.data() + m_buffer.size());
        write(w);
        if (w.position() == nullptr) return false;
        m_file.insert(m_file.end(), m_buffer.data(), w.position());
        return true;
    }
    bool text(unsigned tag, const UString& value) {
        return group([&](Writer& w) { w.add(tag, value); });
    }
    // The CRC record; false when the file would be larger than the readers take.
    bool finish() {
        StorageHelper::appendCrc(m_file);
        return m_file.size() <= StorageHelper::MAXIMUM_FILE_SIZE;
    }

private:
    std::vector<unsigned char>& m_file;
    std::vector<unsigned char> m_buffer;
};

#endif
