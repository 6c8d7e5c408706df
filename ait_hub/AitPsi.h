// Read-only views over raw PSI bytes: a PMT, its elementary streams and descriptor loops. They
// never copy. Every view knows where its bytes end (the section before its CRC, the stream loop,
// a stream's descriptor loop) and never reads past it: a length that points beyond the end is
// cut at the end, so a broken section gives fewer entries, never a read outside its bytes.
#ifndef AIT_HUB_AITPSI_H
#define AIT_HUB_AITPSI_H

#include "ait_hub/AitTypes.h"

namespace ait {

class DescriptorIterator {
public:
    DescriptorIterator() : m_p(nullptr), m_end(nullptr) {}
    // A descriptor at p in a loop ending at end.
    DescriptorIterator(const unsigned char* p, const unsigned char* end) : m_p(p), m_end(end) {}

    // Advances by the length byte plus 2, never past the loop's end; a null iterator stays null.
    DescriptorIterator& operator++();
    unsigned int tag() const { return fits() ? m_p[0] : 255; }
    unsigned int length() const;
    ByteArray operator*() const;
    const unsigned char* position() const { return m_p; }
    bool operator==(const DescriptorIterator& other) const { return m_p == other.m_p; }
    bool operator!=(const DescriptorIterator& other) const { return m_p != other.m_p; }
    bool operator<(const DescriptorIterator& other) const { return m_p < other.m_p; }
    // 0 for a null p, else the smaller of limit - p and the 12-bit length at p plus 2.
    static unsigned int descListLength(const unsigned char* p, const unsigned char* limit);

private:
    bool fits() const { return m_p != nullptr && m_p + 2 <= m_end; }
    const unsigned char* m_p;
    const unsigned char* m_end;
};

class ElementaryStream {
public:
    ElementaryStream() : m_p(nullptr), m_esInfoLength(0), m_length(0) {}
    // The entry at p with length bytes before the loop's end.
    ElementaryStream(const unsigned char* p, unsigned int length);
    unsigned int streamType() const { return m_p ? m_p[0] : 0; }
    unsigned int pid() const { return m_p ? ((unsigned(m_p[1]) & 0x1F) << 8) | m_p[2] : 8192; }
    // The stated ES_info_length (its descriptors are cut at the loop's end).
    unsigned int esInfoLength() const { return m_esInfoLength; }
    DescriptorIterator beginDescriptors() const;
    DescriptorIterator endDescriptors() const;
    unsigned int countDescriptors() const;
    const unsigned char* bytesAt(unsigned int offset) const { return m_p ? m_p + offset : nullptr; }

private:
    const unsigned char* descriptorsEnd() const;
    const unsigned char* m_p;  // null when fewer than the 5 header bytes are left
    unsigned int m_esInfoLength;
    unsigned int m_length;
};

class StreamIterator {
public:
    StreamIterator() : m_p(nullptr), m_length(0) {}
    // At p with length bytes before the loop's end.
    StreamIterator(const unsigned char* p, unsigned int length) : m_p(p), m_length(length) {}
    // Advances by ES_info_length plus 5, never past the loop's end.
    StreamIterator& operator++();
    ElementaryStream operator*() const { return ElementaryStream(m_p, m_length); }
    bool operator==(const StreamIterator& other) const { return m_p == other.m_p; }
    bool operator!=(const StreamIterator& other) const { return m_p != other.m_p; }
    bool operator<(const StreamIterator& other) const { return m_p < other.m_p; }

private:
    const unsigned char* m_p;
    unsigned int m_length;
};

class PMT {
public:
    // A PMT of checked bytes: its size is section_length plus 3.
    explicit PMT(const unsigned char* bytes);
    // A PMT in a buffer of bufferSize bytes: empty (size 0) when the section does not fit.
    PMT(const unsigned char* bytes, unsigned int bufferSize);
    unsigned int size() const { return m_size; }
    const unsigned char* programInfo() const { return m_size ? m_bytes + 12 : nullptr; }
    // The stated program_info_length (the loop is cut at the stream loop's end).
    unsigned int programInfoLength() const;
    DescriptorIterator beginDescriptors() const;
    DescriptorIterator endDescriptors() const;
    unsigned int countProgramDescriptors() const;
    StreamIterator beginElementaryStreams() const;
    StreamIterator endElementaryStreams() const;
    unsigned int countElementaryStreams() const;
    const unsigned char* bytesAt(unsigned int offset) const { return m_bytes ? m_bytes + offset : nullptr; }

private:
    const unsigned char* loopEnd() const;      // before the CRC
    const unsigned char* streamsBegin() const;  // after the program info, at most loopEnd
    const unsigned char* m_bytes;
    unsigned int m_size;  // 0 when the section is too short or does not fit its buffer
};

}  // namespace ait

#endif
