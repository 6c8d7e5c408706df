// DNS messages as the relay's tests send and read them: a query built byte by byte, and the few
// fields of a reply a test looks at. The relay itself reads no more than the first two bytes.
#ifndef TESTS_DNSRELAY_DNSMESSAGE_H
#define TESTS_DNSRELAY_DNSMESSAGE_H

#include <cstdint>
#include <cstdio>
#include <string>

namespace dns {

constexpr uint16_t kA = 1;
constexpr uint16_t kTxt = 16;

inline void put16(std::string* out, unsigned value) {
    out->push_back(static_cast<char>((value >> 8) & 0xFF));
    out->push_back(static_cast<char>(value & 0xFF));
}

// A query for the name and type with recursion desired; with padTo it carries an EDNS record
// whose padding option makes the datagram that many bytes long.
inline std::string query(uint16_t id, const std::string& name, uint16_t type, size_t padTo = 0) {
    std::string out;
    put16(&out, id);
    put16(&out, 0x0100);
    put16(&out, 1);
    put16(&out, 0);
    put16(&out, 0);
    put16(&out, padTo > 0 ? 1 : 0);
    size_t start = 0;
    while (start < name.size()) {
        size_t dot = name.find('.', start);
        if (dot == std::string::npos) dot = name.size();
        out.push_back(static_cast<char>(dot - start));
        out.append(name, start, dot - start);
        start = dot + 1;
    }
    out.push_back('\0');
    put16(&out, type);
    put16(&out, 1);
    if (padTo > 0) {
        // OPT: root name, type 41, payload size 4096, no extended flags, one padding option.
        const size_t fixed = out.size() + 11 + 4;
        size_t padding = padTo > fixed ? padTo - fixed : 0;
        out.push_back('\0');
        put16(&out, 41);
        put16(&out, 4096);
        put16(&out, 0);
        put16(&out, 0);
        put16(&out, static_cast<unsigned>(4 + padding));
        put16(&out, 12);
        put16(&out, static_cast<unsigned>(padding));
        out.append(padding, '\0');
    }
    return out;
}

inline unsigned get16(const std::string& data, size_t at) {
    if (at + 2 > data.size()) return 0;
    return static_cast<unsigned>(static_cast<unsigned char>(data[at]) << 8 | static_cast<unsigned char>(data[at + 1]));
}

inline uint16_t idOf(const std::string& message) { return static_cast<uint16_t>(get16(message, 0)); }

// Skips a name at *at (labels or a compression pointer); false when it runs off the message.
inline bool skipName(const std::string& data, size_t* at) {
    while (*at < data.size()) {
        unsigned char length = static_cast<unsigned char>(data[*at]);
        if (length == 0) {
            *at += 1;
            return true;
        }
        if ((length & 0xC0) == 0xC0) {
            *at += 2;
            return *at <= data.size();
        }
        *at += 1 + length;
    }
    return false;
}

// The question's name as text ("a.test"), empty when there is none.
inline std::string questionName(const std::string& message) {
    std::string name;
    size_t at = 12;
    while (at < message.size()) {
        unsigned char length = static_cast<unsigned char>(message[at]);
        if (length == 0 || (length & 0xC0) != 0 || at + 1 + length > message.size()) break;
        if (!name.empty()) name.push_back('.');
        name.append(message, at + 1, length);
        at += 1 + length;
    }
    return name;
}

// The data of the reply's first answer: an A record as "a.b.c.d", a TXT record as its strings
// joined; empty when there is no answer.
inline std::string firstAnswer(const std::string& reply) {
    if (reply.size() < 12 || get16(reply, 6) == 0) return std::string();
    size_t at = 12;
    if (!skipName(reply, &at)) return std::string();
    at += 4;
    if (!skipName(reply, &at) || at + 10 > reply.size()) return std::string();
    unsigned type = get16(reply, at);
    unsigned length = get16(reply, at + 8);
    at += 10;
    if (at + length > reply.size()) return std::string();
    std::string text;
    if (type == kA && length == 4) {
        char dotted[16];
        snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", static_cast<unsigned char>(reply[at]),
                 static_cast<unsigned char>(reply[at + 1]), static_cast<unsigned char>(reply[at + 2]),
                 static_cast<unsigned char>(reply[at + 3]));
        text = dotted;
    } else if (type == kTxt) {
        size_t end = at + length;
        while (at < end) {
            size_t stringLength = static_cast<unsigned char>(reply[at]);
            text.append(reply, at + 1, stringLength);
            at += 1 + stringLength;
        }
    }
    return text;
}

}  // namespace dns

#endif
