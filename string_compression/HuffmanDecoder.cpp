#include "string_compression/HuffmanDecoder.h"

#include "string_compression/HuffmanTables.h"
#include "utilities/QuoltTracer.h"
#include "utilities/UTF8.h"

namespace {
QuoltTracer s_tracer("string_compression/HuffmanDecoder", false);

const unsigned char LEAF = 0x80;
}  // namespace

const char* HuffmanDecoder::tableIDString(unsigned id) {
    switch (id) {
    case INVALID:
        return "invalid";
    case TABLE_1:
        return "table 1";
    case TABLE_2:
        return "table 2";
    default:
        return "(unknown)";
    }
}

const unsigned char* HuffmanDecoder::table(unsigned tableId, unsigned& size) {
    if (tableId == TABLE_1) {
        size = HuffmanTables::TABLE_1_SIZE;
        return HuffmanTables::TABLE_1;
    }
    if (tableId == TABLE_2) {
        size = HuffmanTables::TABLE_2_SIZE;
        return HuffmanTables::TABLE_2;
    }
    size = 0;
    return nullptr;
}

bool HuffmanDecoder::getOctet(const unsigned char* data, unsigned bitCount, unsigned i, unsigned char& byte) {
    if (i > bitCount || bitCount - i < 8) return false;
    unsigned value = 0;
    for (unsigned k = 0; k < 8; ++k) value = (value << 1) | (getBit(data, i + k) ? 1u : 0u);
    byte = static_cast<unsigned char>(value);
    return true;
}

// Walks the context trees bit by bit; raw mode after an escape or a byte with its top bit set.
bool HuffmanDecoder::decode(const unsigned char* data, unsigned length, unsigned tableId, quolt::String& text) {
    unsigned tableSize = 0;
    const unsigned char* codes = table(tableId, tableSize);
    if (data == nullptr || codes == nullptr) return false;
    text.clear();
    if (length == 0) return true;
    const unsigned bitCount = length * 8;
    unsigned bit = 0;
    unsigned char previous = 0;
    bool raw = false;
    bool ok = false;
    for (;;) {
        if (raw || previous >= 0x80) {
            unsigned char byte = 0;
            if (!getOctet(data, bitCount, bit, byte)) break;
            bit += 8;
            if (byte == 0) {
                ok = true;
                break;
            }
            text.append(&byte, 1);
            previous = byte;
            raw = byte >= 0x80;
            continue;
        }
        unsigned entry = previous * 2u;
        if (entry + 1 >= tableSize) break;
        unsigned offset = (codes[entry] << 8) | codes[entry + 1];
        unsigned char next = 0;  // node index, then the leaf byte
        bool leaf = false;
        while (!leaf) {
            unsigned node = offset + next * 2u;
            if (bit >= bitCount || node + 1 >= tableSize) break;
            next = codes[node + (getBit(data, bit) ? 1 : 0)];
            ++bit;
            leaf = next >= LEAF;
        }
        if (!leaf) break;
        unsigned char character = static_cast<unsigned char>(next - LEAF);
        if (character == STOP) {
            ok = true;
            break;
        }
        if (character == ESCAPE) {
            raw = true;
            continue;
        }
        text.append(&character, 1);
        previous = character;
    }
    if (!ok) text.truncate(UTF8::whole_chars_length(text.charArray(), text.length()));
    return ok;
}
