// The question of a DNS message as the relay matches a reply to its query: the name (in its wire
// form of labels, letters folded to lower case, as names compare without regard to case), the
// type and the class. Only a message of exactly one question whose name is plain labels (no
// compression pointer, at most 255 bytes) has one the relay reads; nothing else of the message
// is read.
#ifndef DNSRELAY_DNSQUESTION_H
#define DNSRELAY_DNSQUESTION_H

#include <cstddef>
#include <cstdint>

struct DnsQuestion {
    // The wire name (at most 255 bytes) and the type and class after it.
    static constexpr size_t kMost = 255 + 4;

    uint16_t length;
    unsigned char bytes[kMost];

    // Reads the question of the message; false (the question left empty) when it has none the
    // relay can read.
    bool read(const unsigned char* message, size_t messageLength);

    bool operator==(const DnsQuestion& other) const;
};

#endif
