/*
 * Walks a PMT's bytes with iterators that carry both their position and their bound. PMT settles
 * the section's size once; a size of 0 yields null iterators, so loops over it run zero times.
 * Otherwise the stream iterator yields stream views, whose descriptor iterators are bounded by
 * what is left of the stream loop. The bytes must outlive all of these.
 */
#include "ait_hub/AitPsi.h"

namespace ait {

namespace {
// A PMT's header (12 bytes) and CRC (4).
const unsigned int kPmtMinimum = 16;

// Reads the 12-bit length and adds the 3 bytes before it: 0xB0 0x1D gives 29 + 3 = 32. Needs 3
// readable bytes.
unsigned int sectionSize(const unsigned char* bytes) { return (((unsigned(bytes[1]) & 0x0F) << 8) | bytes[2]) + 3; }
}  // namespace

DescriptorIterator& DescriptorIterator::operator++() {
    if (!m_p) return *this;
    // A descriptor that overruns ends the walk: length byte 3 needs 5 bytes, so with 4 left the
    // iterator jumps to the end.
    if (!fits() || m_p[1] + 2u > unsigned(m_end - m_p))
        m_p = m_end;
    else
        m_p += m_p[1] + 2u;
    return *this;
}

unsigned int DescriptorIterator::length() const {
    if (!fits()) return 0;
    // fits has ensured at least 2 bytes, so this cannot wrap. A stated 10 with 6 bytes left gives
    // 4.
    unsigned int room = unsigned(m_end - m_p) - 2;
    return m_p[1] < room ? m_p[1] : room;
}

ByteArray DescriptorIterator::operator*() const {
    if (!fits()) return ByteArray();
    return ByteArray(m_p + 2, length());
}

unsigned int DescriptorIterator::descListLength(const unsigned char* p, const unsigned char* limit) {
    if (!p || limit < p + 2) return 0;
    unsigned int stated = ((((unsigned(p[0]) & 0x0F) << 8) | p[1]) + 2);
    unsigned int room = unsigned(limit - p);
    return stated < room ? stated : room;
}

ElementaryStream::ElementaryStream(const unsigned char* p, unsigned int length)
    : m_p(p && length >= 5 ? p : nullptr), m_esInfoLength(0), m_length(length) {
    if (m_p) m_esInfoLength = ((unsigned(m_p[3]) & 0x0F) << 8) | m_p[4];
}

const unsigned char* ElementaryStream::descriptorsEnd() const {
    // Both callers check m_p first, which means m_length is at least 5.
    unsigned int room = m_length - 5;
    return m_p + 5 + (m_esInfoLength < room ? m_esInfoLength : room);
}

DescriptorIterator ElementaryStream::beginDescriptors() const {
    return m_p ? DescriptorIterator(m_p + 5, descriptorsEnd()) : DescriptorIterator();
}

DescriptorIterator ElementaryStream::endDescriptors() const {
    return m_p ? DescriptorIterator(descriptorsEnd(), descriptorsEnd()) : DescriptorIterator();
}

unsigned int ElementaryStream::countDescriptors() const {
    unsigned int count = 0;
    for (DescriptorIterator it = beginDescriptors(), end = endDescriptors(); it < end; ++it) ++count;
    return count;
}

StreamIterator& StreamIterator::operator++() {
    if (!m_p) return *this;
    ElementaryStream stream(m_p, m_length);
    unsigned int step = m_length < 5 ? m_length : 5 + stream.esInfoLength();
    // A stated length of 300 with 20 bytes left steps 20, landing exactly on the loop's end. A
    // rest under 5 bytes is taken in one step.
    if (step > m_length) step = m_length;
    m_p += step;
    m_length -= step;
    return *this;
}

// No buffer size is checked here, so the caller must know that the whole section is present.
PMT::PMT(const unsigned char* bytes) : m_bytes(bytes), m_size(0) {
    if (bytes) m_size = sectionSize(bytes);
    if (m_size < kPmtMinimum) m_size = 0;
}

PMT::PMT(const unsigned char* bytes, unsigned int bufferSize) : m_bytes(bytes), m_size(0) {
    if (!bytes || bufferSize < 3) return;
    unsigned int size = sectionSize(bytes);
    // A section_length of 13 gives 16 and is accepted; 12 gives 15 and leaves the PMT empty.
    if (size <= bufferSize && size >= kPmtMinimum) m_size = size;
}

unsigned int PMT::programInfoLength() const {
    return m_size ? ((unsigned(m_bytes[10]) & 0x0F) << 8) | m_bytes[11] : 0;
}

// Needs a non-zero m_size, as the callers ensure.
const unsigned char* PMT::loopEnd() const { return m_bytes + m_size - 4; }

const unsigned char* PMT::streamsBegin() const {
    const unsigned char* begin = m_bytes + 12 + programInfoLength();
    // With a size of 40 the loop ends at 36: a program info length of 10 starts the streams at 22,
    // one of 100 leaves no streams.
    return begin < loopEnd() ? begin : loopEnd();
}

DescriptorIterator PMT::beginDescriptors() const {
    return m_size ? DescriptorIterator(m_bytes + 12, streamsBegin()) : DescriptorIterator();
}

DescriptorIterator PMT::endDescriptors() const {
    return m_size ? DescriptorIterator(streamsBegin(), streamsBegin()) : DescriptorIterator();
}

unsigned int PMT::countProgramDescriptors() const {
    unsigned int count = 0;
    for (DescriptorIterator it = beginDescriptors(), end = endDescriptors(); it < end; ++it) ++count;
    return count;
}

StreamIterator PMT::beginElementaryStreams() const {
    return m_size ? StreamIterator(streamsBegin(), unsigned(loopEnd() - streamsBegin())) : StreamIterator();
}

StreamIterator PMT::endElementaryStreams() const { return m_size ? StreamIterator(loopEnd(), 0) : StreamIterator(); }

unsigned int PMT::countElementaryStreams() const {
    unsigned int count = 0;
    for (StreamIterator it = beginElementaryStreams(), end = endElementaryStreams(); it < end; ++it) ++count;
    return count;
}

}  // namespace ait
