// EsBitReader: reads the fields of an elementary-stream header bit by bit, most significant bit
// first, including the Exp-Golomb codes of H.264. Reading past the end sets a sticky error and
// gives 0, so a parser reads straight down the syntax and checks error() once.
#ifndef PLATFORM_CHIP_ESBITREADER_H
#define PLATFORM_CHIP_ESBITREADER_H

#include <cstdint>
#include <vector>

class EsBitReader {
public:
    EsBitReader(const uint8_t* data, unsigned size) : m_data(data), m_bits(uint64_t(size) * 8), m_position(0), m_error(false) {}

    // n bits (0 to 32).
    uint32_t u(unsigned n);
    bool flag() { return u(1) != 0; }
    // Unsigned and signed Exp-Golomb codes; codes longer than 32 bits are errors.
    uint32_t ue();
    int32_t se();
    void skip(unsigned n);

    bool error() const { return m_error; }
    uint64_t bitsLeft() const { return m_error ? 0 : m_bits - m_position; }

    // The bytes of an H.264 NAL unit without its emulation prevention bytes (0x000003 -> 0x0000).
    static std::vector<uint8_t> unescape(const uint8_t* data, unsigned size);

private:
    const uint8_t* m_data;
    uint64_t m_bits;
    uint64_t m_position;
    bool m_error;
};

#endif
