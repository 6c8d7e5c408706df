// KalvixerProtocol: the framing of the machine-readable answers to test queries. A reply is
// "Quolt-#^*~: " with a one-byte sequence number in two lower-case hexadecimal digits, the body
// (numbers and quoted texts, each followed by a blank), and the end marker "<n> :~*^#-tlouQ"
// with a line feed, where n is the body's length less one. The test tool finds replies in the
// debug output by their preamble and end marker and matches them by the sequence number.
//
// A reply grows as long as its body needs (a long channel list goes out whole); 4096 bytes are
// reserved up front. One object builds every reply, one at a time: it has no lock of its own
// (KalvixerInterface serialises its users).
#ifndef DIAGNOSTICS_KALVIXERPROTOCOL_H
#define DIAGNOSTICS_KALVIXERPROTOCOL_H

#include <string>

class UString;

class KalvixerProtocol {
public:
    // The room reserved for a reply; longer replies grow the buffer.
    enum { BUFFER_SIZE = 4096 };

    KalvixerProtocol();

    // Moves the sequence number on (modulo 256) and starts the buffer with the preamble.
    void startMessage();
    // Appends the number in decimal and a blank.
    void catUIntToMessageBody(unsigned value);
    // Appends the text's bytes in double quotes and a blank; a byte below 32 or above 126, a
    // double quote and a backslash travel as "\x" and two lower-case hexadecimal digits.
    void catUStringToMessageBody(const UString& text);
    // Appends "FAIL ".
    void catFailToMessageBody();
    // Appends the end marker and returns the whole reply (valid until the next startMessage).
    const char* endMessage();
    // The next reply carries n modulo 256.
    void resetSequenceNumber(int n);

private:
    unsigned char m_sequence;
    std::string m_buffer;
};

#endif
