// Unicode::ISO8859: the mapping of one ISO/IEC 8859 part (1 to 11, 13 to 16) from its bytes to
// Unicode code points, as DVB text in those tables is read.
#ifndef SLX_ISO8859_H
#define SLX_ISO8859_H

namespace Unicode {

class ISO8859 {
public:
    ISO8859() : m_upper(nullptr) {}

    // Selects the table of a part; false (no table) for 0, 12, 17 and above.
    bool initialise(unsigned part);
    bool isInitialised() const { return m_upper != nullptr; }
    // The code point of a byte (the byte itself below 0xA0 or without a table).
    unsigned short convertToUnicode(unsigned char byte) const {
        return (byte < 0xA0 || m_upper == nullptr) ? byte : m_upper[byte - 0xA0];
    }

private:
    const unsigned short* m_upper;
};

}  // namespace Unicode

#endif
