#include "platform/chip/StartCodeScanner.h"

#include <algorithm>
#include <cstring>

StartCodeScanner::StartCodeScanner() : m_size(0), m_unitPosition(0), m_open(false), m_zeros(0), m_position(0) {
    m_head.reserve(HEAD_BYTES);
}

void StartCodeScanner::reset() {
    m_head.clear();
    m_size = 0;
    m_unitPosition = 0;
    m_open = false;
    m_zeros = 0;
    m_position = 0;
}

void StartCodeScanner::take(const uint8_t* bytes, unsigned n) {
    if (!m_open || n == 0) return;
    if (m_head.size() < HEAD_BYTES) {
        unsigned keep = std::min<unsigned>(n, HEAD_BYTES - static_cast<unsigned>(m_head.size()));
        m_head.insert(m_head.end(), bytes, bytes + keep);
    }
    m_size += n;
}

// A prefix 0x00 0x00 0x01 ends at the current byte: the two zeros before it were taken into the
// open unit and are given back before the unit goes out.
void StartCodeScanner::startCode(uint64_t prefixPosition, Output& output) {
    if (m_open) {
        m_size = m_size >= 2 ? m_size - 2 : 0;
        if (m_head.size() > m_size) m_head.resize(static_cast<size_t>(m_size));
        output.unit(m_head.data(), static_cast<unsigned>(m_head.size()), m_size, m_unitPosition);
    }
    m_open = true;
    m_head.clear();
    m_size = 0;
    m_unitPosition = prefixPosition;
}

void StartCodeScanner::data(const uint8_t* bytes, unsigned n, Output& output) {
    unsigned i = 0;
    while (i < n) {
        if (m_zeros == 0) {
            // Non-zero bytes cannot end a prefix: skip to the next zero in one step.
            const void* zero = std::memchr(bytes + i, 0, n - i);
            unsigned run = zero == nullptr ? n - i : static_cast<unsigned>(static_cast<const uint8_t*>(zero) - (bytes + i));
            take(bytes + i, run);
            i += run;
            m_position += run;
            if (i == n) break;
        }
        uint8_t b = bytes[i];
        if (b == 1 && m_zeros >= 2) {
            startCode(m_position - 2, output);
            m_zeros = 0;
        } else {
            take(&b, 1);
            m_zeros = b == 0 ? std::min(m_zeros + 1, 3u) : 0;
        }
        ++i;
        ++m_position;
    }
}

void StartCodeScanner::flush(Output& output) {
    if (m_open) output.unit(m_head.data(), static_cast<unsigned>(m_head.size()), m_size, m_unitPosition);
    m_open = false;
    m_head.clear();
    m_size = 0;
    m_zeros = 0;
}
