#include "slx/core/BitReader.h"

bool BitReader::canRead(unsigned n) const {
    return !m_error && remaining() >= n;
}

const unsigned char* BitReader::current() const {
    if (m_data == nullptr) return nullptr;
    return m_data + (m_position <= m_size ? m_position : m_size);
}

// Marks the reader failed: the position goes to the end so nothing more is read.
void BitReader::fail() {
    m_error = true;
    m_position = m_size;
    m_bit = 0;
}

// Reads n bits, whole bytes at a time where it can.
unsigned BitReader::getBits(unsigned n) {
    if (n > 32 || m_error) {
        fail();
        return 0;
    }
    // Bits left in the span from the position.
    unsigned long long available = m_position < m_size ? (static_cast<unsigned long long>(m_size - m_position) * 8u - m_bit) : 0u;
    if (n > available) {
        fail();
        return 0;
    }
    unsigned value = 0;
    while (n > 0) {
        unsigned inByte = 8u - m_bit;
        unsigned take = n < inByte ? n : inByte;
        unsigned byte = m_data[m_position];
        unsigned bits = (byte >> (inByte - take)) & ((1u << take) - 1u);
        value = (value << take) | bits;
        m_bit += take;
        n -= take;
        if (m_bit == 8) {
            m_bit = 0;
            ++m_position;
        }
    }
    return value;
}

// The skip that fails: past the end, inside a byte, or after an error.
void BitReader::skipSlowly(unsigned n) {
    if (!canRead(n) || m_bit != 0) {
        fail();
        return;
    }
    m_position += n;
}

void BitReader::seek(unsigned offset) {
    if (m_error || offset > m_size) {
        fail();
        return;
    }
    m_position = offset;
    m_bit = 0;
}

BitReader BitReader::getReaderWithLength(unsigned n) {
    if (m_error || m_bit != 0) {
        fail();
        BitReader empty;
        empty.m_error = true;
        return empty;
    }
    unsigned left = m_size - m_position;
    if (n <= left) {
        BitReader sub(m_data + m_position, n);
        m_position += n;
        return sub;
    }
    BitReader sub(m_data + m_position, left);
    sub.m_error = true;
    fail();
    return sub;
}

BitReader BitReader::getReaderWithLength12() {
    unsigned n = getBits(16) & 0x0FFFu;
    return getReaderWithLength(n);
}

unsigned BitReader::peekUInt8(unsigned offset) const {
    return (m_data != nullptr && offset < m_size) ? m_data[offset] : 0u;
}
