#include "tests/fuzz/FuzzTargets.h"

#include "porting/system/zaz_xmodem.h"

#include <vector>

namespace {

// The sender's bytes as the line brings them; a read past their end is a time-out.
struct MemoryLine {
    const uint8_t* data;
    size_t size;
    size_t at;
    unsigned sent;
};

bool readByte(void* context, uint32_t, unsigned char* byte) {
    MemoryLine& line = *static_cast<MemoryLine*>(context);
    if (line.at >= line.size) return false;
    *byte = line.data[line.at++];
    return true;
}

void send(void* context, const unsigned char* data, uint32_t length) {
    MemoryLine& line = *static_cast<MemoryLine*>(context);
    for (uint32_t i = 0; i < length; ++i) line.sent = line.sent * 31u + data[i];
}

void flush(void*) {}

}  // namespace

// Input: what a sender puts on the line, received into a buffer of 8 KiB.
unsigned fuzzXModem(const uint8_t* data, size_t size) {
    MemoryLine line = {data, size, 0, 0};
    XModemLine xmodem = {&line, readByte, send, flush};
    std::vector<unsigned char> buffer(8192);
    uint32_t received = 0;
    int result = zaz_xmodem_receive(xmodem, buffer.data(), static_cast<uint32_t>(buffer.size()), &received);
    unsigned h = static_cast<unsigned>(result) * 31u + line.sent;
    for (uint32_t i = 0; i < received && i < buffer.size(); i += 97) h = h * 31u + buffer[i];
    return h * 31u + received;
}
