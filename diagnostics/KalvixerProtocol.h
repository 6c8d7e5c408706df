// KalvixerProtocol: the framing of the machine-readable answers to test queries. A reply is
// "Quolt-#^*~: " with a one-byte sequence number in two lower-case hexadecimal digits, the body
// (numbers and quoted texts, each followed by a blank), and the end marker "<n> :~*^#-tlouQ"
// with a line feed, where n is the body's length less one. The test tool finds replies in the
// debug output by their preamble and end marker and matches them by the sequence number.
//
// One object builds every reply, one at a time: it has no lock of its own (KalvixerInterface
// serialises its users).
#ifndef DIAGNOSTICS_KALVIXERPROTOCOL_H
#define DIAGNOSTICS_KALVIXERPROTOCOL_H

#include <cstddef>

class UString;

class KalvixerProtocol {
public:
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
    // Appends the item when it fits; a reply whose body does not fit the buffer is answered
    // with the body "FAIL " instead, so that it stays a well-formed reply.
    void append(const char* text, size_t length);

    unsigned char m_sequence;
    size_t m_length;
    bool m_cut;
    char m_buffer[BUFFER_SIZE];
};

#endif
