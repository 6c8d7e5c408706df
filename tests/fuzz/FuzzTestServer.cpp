#include "tests/fuzz/FuzzTargets.h"

#include "diagnostics/AnyKalvixReplyConnection.h"
#include "diagnostics/KalvixCommandProcessor.h"
#include "diagnostics/KalvixServer.h"
#include "diagnostics/KalvixerProtocol.h"
#include "utilities/UString.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The connection a processed line answers on: every answer must be whole lines ("INFO: ",
// "ACK", "NACK: "), and a data block must be announced by its length.
class Answers : public AnyKalvixReplyConnection {
public:
    void sendReply(const UString& text) override {
        std::string line(reinterpret_cast<const char*>(text.byteArray()), text.byteLength());
        if (line.empty() || line.back() != '\n') std::abort();
        if (line.compare(0, 6, "INFO: ") != 0 && line != "ACK\n" && line.compare(0, 6, "NACK: ") != 0) std::abort();
        if (line.find('\n') != line.size() - 1 && line.compare(0, 6, "INFO: ") != 0) std::abort();
        if (line == "ACK\n" || line.compare(0, 6, "NACK: ") == 0) ++ends;
        h = h * 31u + static_cast<unsigned>(line.size());
    }
    bool sendData(const char*, unsigned length) override {
        h = h * 31u + length;
        return true;
    }
    unsigned ends = 0;
    unsigned h = 0;
};

// The commands whose handlers act on the box (restart it, run a console command, press a key,
// read the OSD plane) are taken as "pid": the line's parsing and the argument count checks
// are what is read here.
void disarm(char* line) {
    static const char* const kActing[] = {"exit", "testtool", "key", "grab"};
    size_t word = std::strcspn(line, " ");
    for (const char* acting : kActing) {
        if (word == std::strlen(acting) && std::strncmp(line, acting, word) == 0) {
            std::string rest = line + word;
            std::string replaced = "pid" + rest;
            std::memcpy(line, replaced.c_str(), replaced.size() + 1);
            return;
        }
    }
}

// The lines of the input as the server's connection cuts them: at each line feed, a carriage
// return before it dropped, a line longer than the server's buffer cut at its end.
std::vector<std::string> linesOf(const uint8_t* data, size_t size) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < size; ++i) {
        char c = static_cast<char>(data[i]);
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else if (c != '\0' && line.size() + 1 < KalvixServer::LINE_SIZE) {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The test tool's reading of one framed reply: the preamble, the two-digit sequence number, the
// body (numbers, quoted texts with their "\xNN" escapes, each followed by a blank) and the end
// marker with the body's length less one. False when the reply is not so framed.
bool readReply(const std::string& reply, unsigned& sequence, std::vector<std::string>& items) {
    static const std::string kPreamble = "Quolt-#^*~: ";
    static const std::string kEnd = " :~*^#-tlouQ\n";
    if (reply.compare(0, kPreamble.size(), kPreamble) != 0 || reply.size() < kPreamble.size() + 3 + kEnd.size()) return false;
    if (reply.compare(reply.size() - kEnd.size(), kEnd.size(), kEnd) != 0) return false;
    sequence = static_cast<unsigned>(std::strtoul(reply.substr(kPreamble.size(), 2).c_str(), nullptr, 16));
    if (reply[kPreamble.size() + 2] != ' ') return false;
    std::string rest = reply.substr(kPreamble.size() + 3, reply.size() - kPreamble.size() - 3 - kEnd.size());
    size_t blank = rest.rfind(' ');
    std::string body = blank == std::string::npos ? std::string() : rest.substr(0, blank + 1);
    const std::string count = blank == std::string::npos ? rest : rest.substr(blank + 1);
    // The body's length less one: -1 for an empty body.
    const size_t digits = count.compare(0, 1, "-") == 0 ? 1 : 0;
    if (count.size() == digits || count.find_first_not_of("0123456789", digits) != std::string::npos) return false;
    if (std::strtol(count.c_str(), nullptr, 10) + 1 != static_cast<long>(body.size())) return false;
    size_t at = 0;
    while (at < body.size()) {
        std::string item;
        if (body[at] == '"') {
            ++at;
            while (at < body.size() && body[at] != '"') {
                unsigned char c = static_cast<unsigned char>(body[at]);
                if (c < 32 || c > 126) return false;
                if (c == '\\') {
                    if (at + 3 >= body.size() || body[at + 1] != 'x') return false;
                    item += static_cast<char>(std::strtoul(body.substr(at + 2, 2).c_str(), nullptr, 16));
                    at += 4;
                    continue;
                }
                item += static_cast<char>(c);
                ++at;
            }
            if (at >= body.size()) return false;
            ++at;
        } else {
            while (at < body.size() && body[at] != ' ') item += body[at++];
        }
        if (at >= body.size() || body[at] != ' ') return false;
        ++at;
        items.push_back(item);
    }
    return true;
}

}  // namespace

// Input: lines of the remote test server's protocol, each parsed and run by the command
// processor as the server's connection does (the commands acting on the box disarmed); every
// line gets exactly one "ACK" or "NACK: " and nothing but whole answer lines.
unsigned fuzzTestServerLines(const uint8_t* data, size_t size) {
    Answers answers;
    unsigned lines = 0;
    for (std::string& text : linesOf(data, size)) {
        std::vector<char> line(text.begin(), text.end());
        line.push_back('\0');
        disarm(line.data());
        unsigned before = answers.ends;
        KalvixCommandProcessor(answers).processLine(line.data());
        if (answers.ends != before + 1) std::abort();
        ++lines;
    }
    return answers.h + lines;
}

// Input: the items of one framed reply, each ended by a zero byte: a decimal number when the item
// starts with '#' and up to nine digits, "FAIL" when it is just "!", else a text of any bytes; the first
// byte is the sequence number the reply is to carry. The reply the protocol frames must read back, as the
// test tool reads it, into the same items under that sequence number.
unsigned fuzzTestServerReplies(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    KalvixerProtocol protocol;
    protocol.resetSequenceNumber(data[0]);
    protocol.startMessage();
    std::vector<std::string> expected;
    size_t at = 1;
    while (at < size) {
        const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data + at, 0, size - at));
        size_t length = end != nullptr ? static_cast<size_t>(end - (data + at)) : size - at;
        std::string item(reinterpret_cast<const char*>(data + at), length);
        at += length + 1;
        if (item.size() > 1 && item[0] == '#' && item.find_first_not_of("0123456789", 1) == std::string::npos && item.size() <= 10) {
            unsigned long value = std::strtoul(item.c_str() + 1, nullptr, 10);
            if (value > 0xFFFFFFFFul) value = 0xFFFFFFFFul;
            protocol.catUIntToMessageBody(static_cast<unsigned>(value));
            expected.push_back(std::to_string(value));
        } else if (item == "!") {
            protocol.catFailToMessageBody();
            expected.push_back("FAIL");
        } else {
            // The text as the receiver holds it (bytes that are no UTF-8 already replaced).
            UString text(item.data(), static_cast<unsigned>(item.size()));
            protocol.catUStringToMessageBody(text);
            expected.emplace_back(reinterpret_cast<const char*>(text.byteArray()), text.byteLength());
        }
    }
    std::string reply = protocol.endMessage();
    unsigned sequence = 0;
    std::vector<std::string> items;
    if (!readReply(reply, sequence, items)) std::abort();
    if (sequence != data[0]) std::abort();
    if (items != expected) std::abort();
    return static_cast<unsigned>(reply.size()) + sequence;
}
