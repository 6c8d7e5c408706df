// HuffmanDecoder: compressed SI text (selector 0x1F, encoding types 1 and 2) to UTF-8. Each
// character is coded with the prefix code of the character before it (context 0 at the
// start); the stop code ends the text, the escape code introduces raw bytes, which go on while
// they have the top bit set (the bytes of a UTF-8 sequence).
#ifndef STRING_COMPRESSION_HUFFMANDECODER_H
#define STRING_COMPRESSION_HUFFMANDECODER_H

#include "utilities/QuoltString.h"

class HuffmanDecoder {
public:
    enum TableID { INVALID = 0, TABLE_1 = 1, TABLE_2 = 2 };
    enum : unsigned char { STOP = 0x00, ESCAPE = 0x1B };

    // "invalid", "table 1", "table 2", or "(unknown)".
    static const char* tableIDString(unsigned id);

    // Decodes length bytes with a table. False for null data or another table id (text
    // untouched); otherwise true with the whole text, or false with the text decoded so far
    // cut back to whole UTF-8 characters.
    static bool decode(const unsigned char* data, unsigned length, unsigned tableId, quolt::String& text);

    // Bit i of the input, counting from the most significant bit of byte 0.
    static bool getBit(const unsigned char* data, unsigned i) { return ((data[i / 8] >> (7 - i % 8)) & 1u) != 0; }
    // The 8 bits from bit i, most significant first; false when fewer than 8 of bitCount
    // remain.
    static bool getOctet(const unsigned char* data, unsigned bitCount, unsigned i, unsigned char& byte);

    // The node arrays of a table and their size (null for an unknown id).
    static const unsigned char* table(unsigned tableId, unsigned& size);
};

#endif
