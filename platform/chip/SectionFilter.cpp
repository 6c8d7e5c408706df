#include "platform/chip/SectionFilter.h"

#include <cstring>

namespace {

// The section byte that filter index n compares: byte 0, then bytes 3 onwards.
inline unsigned sectionIndex(unsigned n) { return n == 0 ? 0 : n + 1; }

unsigned roundUp(unsigned n) { return (n + SectionFilter::ALIGNMENT - 1) / SectionFilter::ALIGNMENT * SectionFilter::ALIGNMENT; }

}  // namespace

// The settings a filter opens with when its owner changes nothing: an 8 KiB ring, sections up to
// 4096 bytes, no call-backs.
void SectionFilter::getDefaultOpenSettings(OpenSettings* settings) {
    if (settings == nullptr) return;
    std::memset(settings, 0, sizeof *settings);
    settings->bufferSize = DEFAULT_BUFFER_SIZE;
    settings->largestContiguousSection = DEFAULT_LARGEST_SECTION;
}

// Start settings that take every section of the PID channel into the whole ring.
void SectionFilter::getDefaultStartSettings(StartSettings* settings) {
    if (settings == nullptr) return;
    std::memset(settings, 0, sizeof *settings);
    settings->pidChannel = nullptr;
    settings->format = FORMAT_PSI;
    settings->filterGroup = 0;
    settings->bank = -1;
    settings->bufferSize = 0;
    getDefaultFilterBytes(&settings->filter);
    settings->checkCrc = false;
}

// Filter bytes that compare nothing.
void SectionFilter::getDefaultFilterBytes(FilterBytes* bytes) {
    if (bytes == nullptr) return;
    std::memset(bytes->mask, 0xFF, FILTER_BYTES);
    std::memset(bytes->coefficient, 0x00, FILTER_BYTES);
    std::memset(bytes->exclusion, 0xFF, FILTER_BYTES);
}

// The match rule of the header comment, straight from the bytes.
bool SectionFilter::matches(const FilterBytes& bytes, const unsigned char* section, unsigned length) {
    bool hasNotMatch = false;
    bool anyNotMatchDiffers = false;
    for (unsigned n = 0; n < FILTER_BYTES; ++n) {
        unsigned char notMatch = static_cast<unsigned char>(~bytes.exclusion[n]);
        unsigned char match = static_cast<unsigned char>(~bytes.mask[n] & bytes.exclusion[n]);
        if (match == 0 && notMatch == 0) continue;
        unsigned at = sectionIndex(n);
        if (at >= length) {
            if (match != 0) return false;  // a compared byte the section does not have
            continue;
        }
        unsigned char difference = static_cast<unsigned char>(section[at] ^ bytes.coefficient[n]);
        if ((difference & match) != 0) return false;
        if (notMatch != 0) {
            hasNotMatch = true;
            if ((difference & notMatch) != 0) anyNotMatchDiffers = true;
        }
    }
    return !hasNotMatch || anyNotMatchDiffers;
}

SectionFilter::SectionFilter(const OpenSettings& settings)
    : m_open(settings),
      m_ring(settings.bufferSize / ALIGNMENT * ALIGNMENT),
      m_hasNotMatchBits(false),
      m_lastComparedIndex(0),
      m_started(false),
      m_size(0),
      m_readPos(0),
      m_used(0),
      m_status(),
      m_pendingEvents(0),
      m_queuedForCallbacks(false) {
    getDefaultStartSettings(&m_start);
    std::memset(m_matchBits, 0, sizeof m_matchBits);
    std::memset(m_notMatchBits, 0, sizeof m_notMatchBits);
}

SectionFilter::~SectionFilter() {}

SectionFilter::StartSettings SectionFilter::startSettings() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_start;
}

bool SectionFilter::isStarted() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_started;
}

SectionFilter::Status SectionFilter::status() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_status;
}

unsigned SectionFilter::heldBytes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_used;
}

void SectionFilter::takeFilterBytes(const FilterBytes& bytes) {
    m_hasNotMatchBits = false;
    m_lastComparedIndex = 0;
    for (unsigned n = 0; n < FILTER_BYTES; ++n) {
        m_notMatchBits[n] = static_cast<unsigned char>(~bytes.exclusion[n]);
        m_matchBits[n] = static_cast<unsigned char>(~bytes.mask[n] & bytes.exclusion[n]);
        if (m_notMatchBits[n] != 0) m_hasNotMatchBits = true;
        if (m_matchBits[n] != 0) m_lastComparedIndex = n;
    }
}

// Arms the filter with empty ring and the new filter bytes.
void SectionFilter::start(const StartSettings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_start = settings;
    m_size = static_cast<unsigned>(m_ring.size());
    if (settings.bufferSize != 0 && settings.bufferSize / ALIGNMENT * ALIGNMENT < m_size) {
        m_size = settings.bufferSize / ALIGNMENT * ALIGNMENT;
    }
    m_readPos = 0;
    m_used = 0;
    takeFilterBytes(settings.filter);
    m_started = true;
}

void SectionFilter::reprogram(const StartSettings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_start = settings;
    takeFilterBytes(settings.filter);
}

// Disarms the filter; what the ring held is dropped.
void SectionFilter::stop() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_started = false;
    m_readPos = 0;
    m_used = 0;
}

// The match rule on the bit masks prepared at start.
bool SectionFilter::accepts(const unsigned char* section, unsigned length) const {
    for (unsigned n = 0; n <= m_lastComparedIndex; ++n) {
        if (m_matchBits[n] == 0) continue;
        unsigned at = sectionIndex(n);
        if (at >= length || ((section[at] ^ m_start.filter.coefficient[n]) & m_matchBits[n]) != 0) return false;
    }
    if (!m_hasNotMatchBits) return true;
    for (unsigned n = 0; n < FILTER_BYTES; ++n) {
        if (m_notMatchBits[n] == 0) continue;
        unsigned at = sectionIndex(n);
        if (at < length && ((section[at] ^ m_start.filter.coefficient[n]) & m_notMatchBits[n]) != 0) return true;
    }
    return false;
}

// Writes one section the filter bytes accepted into the ring, padded to 4 bytes and wrapping at
// the ring's end; a section that does not fit is lost and reported as an overflow.
unsigned SectionFilter::write(const unsigned char* section, unsigned length, bool crcPasses) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started) return 0;
    unsigned events = 0;
    if (!crcPasses) {
        ++m_status.crcFailures;
        events |= EVENT_CRC_ERROR;
        if (m_start.checkCrc) return events;
    }
    if (length > m_open.largestContiguousSection || length > m_size) {
        ++m_status.lengthErrors;
        return events | EVENT_LENGTH_ERROR;
    }
    unsigned padded = roundUp(length);
    if (m_used + padded > m_size) {
        ++m_status.overflows;
        return events | EVENT_OVERFLOW;
    }
    unsigned writePos = (m_readPos + m_used) % m_size;
    unsigned first = padded <= m_size - writePos ? padded : m_size - writePos;
    unsigned char* ring = m_ring.data();
    // Sections start on 4-byte boundaries and the ring is a multiple of 4, so when the section
    // fits before the end its padding does too.
    if (length <= first) {
        std::memcpy(ring + writePos, section, length);
        std::memset(ring + writePos + length, 0xFF, padded - length);
    } else {
        std::memcpy(ring + writePos, section, first);
        std::memcpy(ring, section + first, length - first);
        std::memset(ring + (length - first), 0xFF, padded - length);
    }
    m_used += padded;
    ++m_status.sectionsAccepted;
    return events | EVENT_DATA_READY;
}

unsigned SectionFilter::writeMessage(const unsigned char* bytes, unsigned length) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started || length == 0) return 0;
    if (length > m_size) {
        ++m_status.lengthErrors;
        return EVENT_PES_LENGTH_ERROR;
    }
    if (m_used + length > m_size) {
        ++m_status.overflows;
        return EVENT_OVERFLOW;
    }
    unsigned writePos = (m_readPos + m_used) % m_size;
    unsigned first = length <= m_size - writePos ? length : m_size - writePos;
    std::memcpy(m_ring.data() + writePos, bytes, first);
    std::memcpy(m_ring.data(), bytes + first, length - first);
    m_used += length;
    ++m_status.messagesAccepted;
    m_status.bytesAccepted += length;
    return EVENT_DATA_READY;
}

unsigned SectionFilter::noteLengthError() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started) return 0;
    ++m_status.lengthErrors;
    return EVENT_LENGTH_ERROR;
}

int SectionFilter::getBuffer(const void** data, unsigned* size) {
    if (data == nullptr || size == nullptr) return ERROR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    *data = nullptr;
    *size = 0;
    if (!m_started) return ERROR_NOT_STARTED;
    if (m_used == 0) return OK;
    unsigned toEnd = m_size - m_readPos;
    *data = m_ring.data() + m_readPos;
    *size = m_used < toEnd ? m_used : toEnd;
    return OK;
}

int SectionFilter::readComplete(unsigned n) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started) return ERROR_NOT_STARTED;
    if (n > m_used || n > m_size - m_readPos) return ERROR_BAD_ARGUMENT;
    m_readPos = (m_readPos + n) % m_size;
    m_used -= n;
    return OK;
}
