/*
 * Walks the labels of a raw DNS message with a bounds check before each step, then copies name,
 * type and class in a form that can be compared byte by byte.
 */
#include "dnsrelay/DnsQuestion.h"

#include <cstring>

namespace {

constexpr size_t kHeader = 12;
constexpr size_t kMostName = 255;

}  // namespace

bool DnsQuestion::read(const unsigned char* message, size_t messageLength) {
    length = 0;
    if (messageLength < kHeader + 1 + 4) return false;
    // QDCOUNT, the third field of the header.
    if (message[4] != 0 || message[5] != 1) return false;
    size_t at = kHeader;
    for (;;) {
        if (at >= messageLength) return false;
        unsigned char label = message[at];
        // Pointers (0xC0) and the reserved label kinds (0x40, 0x80) have no place in a question.
        if ((label & 0xC0) != 0) return false;
        // Counts the length byte too, and so keeps the copy below within bytes: 255 for the name
        // and 4 after it make 259.
        if (at - kHeader + 1 + label > kMostName) return false;
        if (at + 1 + label > messageLength) return false;
        at += 1 + label;
        if (label == 0) break;
    }
    if (at + 4 > messageLength) return false;
    size_t name = at - kHeader;
    size_t total = name + 4;
    for (size_t i = 0; i < total; ++i) {
        unsigned char c = message[kHeader + i];
        // Type and class stay unfolded, as type 65 has the byte of 'A'. Label lengths are at most
        // 63, below 'A', so folding never alters them.
        bool letter = i < name && c >= 'A' && c <= 'Z';
        bytes[i] = letter ? static_cast<unsigned char>(c - 'A' + 'a') : c;
    }
    length = static_cast<uint16_t>(total);
    return true;
}

bool DnsQuestion::operator==(const DnsQuestion& other) const {
    return length == other.length && memcmp(bytes, other.bytes, length) == 0;
}
