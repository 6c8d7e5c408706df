// BitReader: the one reader through which the SI tables and descriptors read broadcast bytes.
// It reads big-endian fields and bit fields, most significant bit first, from a span that it
// never leaves: a read that would pass the end of the span returns 0, reads nothing and sets
// the error state, which then stays set (every later read also returns 0). Parsing code reads
// straight down a table's syntax and tests error() once at the end, so a short section or a
// lying length field can never make it read past the bytes it was given.
#ifndef SLX_BITREADER_H
#define SLX_BITREADER_H

class BitReader {
public:
    // An empty reader: every read fails.
    BitReader() : m_data(nullptr), m_size(0), m_position(0), m_bit(0), m_error(false) {}
    // A reader over size bytes at data (none when data is null).
    BitReader(const unsigned char* data, unsigned size)
        : m_data(data), m_size(data != nullptr ? size : 0), m_position(0), m_bit(0), m_error(false) {}

    // True when a read has failed.
    bool error() const { return m_error; }
    // Byte position of the next read (bits already read in a byte count as the whole byte
    // only once the byte is finished).
    unsigned position() const { return m_position; }
    unsigned size() const { return m_size; }
    // Whole bytes left after the position (0 after an error).
    unsigned remaining() const {
        if (m_error || m_position >= m_size) return 0;
        return m_size - m_position - (m_bit != 0 ? 1 : 0);
    }
    // True when n more whole bytes can be read from the position.
    bool canRead(unsigned n) const;
    // True when nothing is left to read (or after an error).
    bool atEnd() const { return remaining() == 0; }

    // The span and the byte at the position (null when the reader is empty).
    const unsigned char* data() const { return m_data; }
    const unsigned char* current() const;

    // Whole big-endian fields; byte-aligned reads take the short way.
    unsigned getUInt8() { return alignedFits(1) ? m_data[m_position++] : getBits(8); }
    unsigned getUInt16() {
        if (!alignedFits(2)) return getBits(16);
        unsigned v = (m_data[m_position] << 8) | m_data[m_position + 1];
        m_position += 2;
        return v;
    }
    unsigned getUInt24() { return getBits(24); }
    unsigned getUInt32() { return getBits(32); }
    // n bits (0 to 32), most significant first; may start and end inside a byte.
    unsigned getBits(unsigned n);
    bool getBit() { return getBits(1) != 0; }

    // Moves the position n bytes on; past the end it fails.
    void skip(unsigned n) {
        if (m_bit == 0 && !m_error && m_position <= m_size && n <= m_size - m_position) {
            m_position += n;
        } else {
            skipSlowly(n);
        }
    }
    // Moves the position to a byte offset of the span; past the end it fails.
    void seek(unsigned offset);
    // A reader over the next n bytes, moving this reader past them. When fewer remain the
    // result covers what remains and both readers take the error state.
    BitReader getReaderWithLength(unsigned n);
    // The 12-bit length of a loop-length field (4 reserved bits, 12 bits of length), then a
    // reader over that many bytes, as getReaderWithLength.
    BitReader getReaderWithLength12();

    // The byte at a span offset without moving or failing: 0 outside the span.
    unsigned peekUInt8(unsigned offset) const;

private:
    void fail();
    void skipSlowly(unsigned n);
    // A byte-aligned read of n bytes that fits.
    bool alignedFits(unsigned n) const { return m_bit == 0 && !m_error && m_position <= m_size && n <= m_size - m_position; }

    const unsigned char* m_data;
    unsigned m_size;
    unsigned m_position;  // byte of the next bit
    unsigned m_bit;       // bits already read in that byte (0 to 7)
    bool m_error;
};

#endif
