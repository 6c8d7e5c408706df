#include "platform/chip/EsBitReader.h"

uint32_t EsBitReader::u(unsigned n) {
    if (n == 0) return 0;
    if (m_error || n > 32 || m_position + n > m_bits) {
        m_error = true;
        return 0;
    }
    uint32_t value = 0;
    for (unsigned i = 0; i < n; ++i) {
        uint64_t bit = m_position + i;
        value = (value << 1) | ((m_data[bit >> 3] >> (7 - (bit & 7))) & 1u);
    }
    m_position += n;
    return value;
}

void EsBitReader::skip(unsigned n) {
    if (m_error || m_position + n > m_bits) {
        m_error = true;
        return;
    }
    m_position += n;
}

uint32_t EsBitReader::ue() {
    unsigned zeros = 0;
    while (!m_error && u(1) == 0) {
        if (++zeros > 31) {
            m_error = true;
            return 0;
        }
    }
    if (m_error) return 0;
    if (zeros == 0) return 0;
    return static_cast<uint32_t>((uint64_t(1) << zeros) - 1 + u(zeros));
}

int32_t EsBitReader::se() {
    uint32_t code = ue();
    if (code & 1) return static_cast<int32_t>((code + 1) / 2);
    return -static_cast<int32_t>(code / 2);
}

std::vector<uint8_t> EsBitReader::unescape(const uint8_t* data, unsigned size) {
    std::vector<uint8_t> out;
    out.reserve(size);
    unsigned zeros = 0;
    for (unsigned i = 0; i < size; ++i) {
        if (zeros >= 2 && data[i] == 3) {
            zeros = 0;
            continue;
        }
        out.push_back(data[i]);
        zeros = data[i] == 0 ? zeros + 1 : 0;
    }
    return out;
}
