#include "porting/system/zaz_xmodem.h"

#include "porting/system/zaz_serial.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace {

const uint32_t kBlockSize = 1024;
const uint32_t kShortBlockSize = 128;
const int kTries = 10;
// Ring-read time-outs (3 per unit of 10 ms: 1000 is about 3 s).
const uint32_t kAnswerWait = 1000;
const uint32_t kAckWait = 300;
const uint32_t kByteWait = 150;

std::atomic<bool> handshake_needed{true};
std::atomic<bool> crc_mode{true};

void sendBytes(const unsigned char* data, uint32_t length) {
    uint32_t count = 0;
    zaz_UartWrite(data, length, &count, 0);
}

void sendByte(unsigned char byte) { sendBytes(&byte, 1); }

bool readByte(uint32_t timeout, unsigned char* byte) {
    uint32_t count = 0;
    zaz_UartRead(byte, 1, &count, timeout);
    return count == 1;
}

// The handshake before the first block: a dummy header the receiver drops, then its request
// byte says the mode. False (and the handshake is needed again) without an answer.
bool handshake() {
    handshake_needed = false;
    unsigned char dummy[133];
    dummy[0] = XMODEM_SOH;
    memset(dummy + 1, 'D', 131);
    dummy[132] = 0;
    sendBytes(dummy, sizeof dummy);
    for (int tries = 0; tries < kTries; ++tries) {
        unsigned char answer = 0;
        if (!readByte(kAnswerWait, &answer)) continue;
        if (answer == XMODEM_CRC_REQUEST) {
            crc_mode = true;
            return true;
        }
        if (answer == XMODEM_NAK) {
            crc_mode = false;
            return true;
        }
        if (answer == XMODEM_CAN) break;
    }
    handshake_needed = true;
    return false;
}

}  // namespace

uint16_t updcrc(unsigned char byte, uint16_t crc) {
    unsigned value = byte;
    unsigned shift = crc;
    for (int bit = 0; bit < 8; ++bit) {
        bool top = (shift & 0x8000) != 0;
        value <<= 1;
        shift = ((shift << 1) | ((value & 0x100) != 0 ? 1 : 0)) & 0xFFFF;
        if (top) shift ^= 0x1021;
    }
    return static_cast<uint16_t>(shift);
}

uint16_t zaz_xmodem_crc(const unsigned char* data, uint32_t length) {
    uint16_t crc = 0;
    for (uint32_t i = 0; i < length; ++i) crc = updcrc(data[i], crc);
    return updcrc(0, updcrc(0, crc));
}

int SendPack(unsigned char number, const unsigned char* block, int last) {
    if (block == nullptr) return 0;
    if (handshake_needed && !handshake()) return 0;
    unsigned char sum = 0;
    for (uint32_t i = 0; i < kBlockSize; ++i) sum = static_cast<unsigned char>(sum + block[i]);
    uint16_t crc = zaz_xmodem_crc(block, kBlockSize);
    std::vector<unsigned char> frame(3 + kBlockSize + 2);
    frame[0] = XMODEM_STX;
    frame[1] = number;
    frame[2] = static_cast<unsigned char>(~number);
    memcpy(frame.data() + 3, block, kBlockSize);
    for (int attempt = 0; attempt < kTries; ++attempt) {
        uint32_t length = 3 + kBlockSize;
        if (crc_mode) {
            frame[length++] = static_cast<unsigned char>(crc >> 8);
            frame[length++] = static_cast<unsigned char>(crc);
        } else {
            frame[length++] = sum;
        }
        sendBytes(frame.data(), length);
        unsigned char answer = 0;
        if (!readByte(kAckWait, &answer)) {
            ZIDAD_Sleep(1);
            continue;
        }
        if (answer == XMODEM_ACK) {
            ZIDAD_Sleep(1);
            if (last) sendByte(XMODEM_EOT);
            return 1;
        }
        if (answer == XMODEM_NAK && crc_mode) {
            crc_mode = false;
            ZIDAD_Sleep(2);
            continue;
        }
        if (answer == XMODEM_CAN) {
            handshake_needed = true;
            return 0;
        }
        ZIDAD_Sleep(500);
    }
    handshake_needed = true;
    return 0;
}

int X_Modem_Write(const unsigned char* data, uint32_t length) {
    handshake_needed = true;
    if (data == nullptr || length == 0) return 0;
    InitialiseUartParam(115200);
    sendByte(0);
    int result = 0;
    unsigned char number = 1;
    std::vector<unsigned char> block(kBlockSize);
    for (uint32_t offset = 0; offset < length; offset += kBlockSize, ++number) {
        uint32_t size = length - offset < kBlockSize ? length - offset : kBlockSize;
        bool last = offset + size >= length;
        memset(block.data(), 0, kBlockSize);
        memcpy(block.data(), data + offset, size);
        result = SendPack(number, block.data(), last ? 1 : 0);
        if (result == 0) break;
    }
    ZIDAD_Sleep(100);
    return result;
}

int zaz_xmodem_receive(const XModemLine& line, unsigned char* buffer, uint32_t capacity, uint32_t* received) {
    if (buffer == nullptr) return 0;
    auto sendByte = [&line](unsigned char byte) { line.send(line.context, &byte, 1); };
    auto readByte = [&line](uint32_t timeout, unsigned char* byte) { return line.readByte(line.context, timeout, byte); };
    auto fail = [&sendByte](bool cancel) {
        if (cancel) sendByte(XMODEM_CAN);
        return 0;
    };
    uint32_t total = 0;
    unsigned char request = XMODEM_CRC_REQUEST;
    unsigned char lastStored = 0;  // the number of the last block stored (valid once total > 0)
    int misses = 0;
    // Blocks that brought nothing new since the last one stored: cut short, with a bad header or
    // CRC, or a repeat of the last block. A sender that keeps sending them is cancelled.
    int errors = 0;
    auto failedBlock = [&errors, &request](unsigned char answer) {
        request = answer;
        return ++errors <= kTries;
    };
    std::vector<unsigned char> block(kBlockSize);
    for (;;) {
        line.flush(line.context);
        sendByte(request);
        unsigned char header = 0;
        if (!readByte(kAnswerWait, &header)) header = 0;
        uint32_t size = 0;
        if (header == XMODEM_STX) {
            size = kBlockSize;
        } else if (header == XMODEM_SOH) {
            size = kShortBlockSize;
        } else if (header == XMODEM_EOT) {
            sendByte(XMODEM_ACK);
            if (received != nullptr) *received = total;
            return 1;
        } else if (header == XMODEM_CAN) {
            return fail(false);
        } else {
            if (++misses >= kTries) return fail(true);
            continue;
        }
        misses = 0;
        unsigned char retry = total > 0 ? XMODEM_NAK : XMODEM_CRC_REQUEST;
        // The block number and its complement follow the header at once; a short wait lets a
        // slow line (or a busy reader task) deliver them.
        unsigned char number = 0;
        unsigned char complement = 0;
        if (!readByte(kByteWait, &number) || !readByte(kByteWait, &complement) ||
            complement != static_cast<unsigned char>(~number)) {
            if (!failedBlock(retry)) return fail(true);
            continue;
        }
        uint16_t crc = 0;
        int dataMisses = 0;
        uint32_t got = 0;
        while (got < size && dataMisses < kTries) {
            if (readByte(kByteWait, &block[got])) {
                crc = updcrc(block[got], crc);
                ++got;
                dataMisses = 0;
            } else {
                ++dataMisses;
            }
        }
        if (got < size) {
            if (!failedBlock(XMODEM_NAK)) return fail(true);
            continue;
        }
        crc = updcrc(0, updcrc(0, crc));
        unsigned char high = 0;
        unsigned char low = 0;
        if (!readByte(kByteWait, &high) || !readByte(kByteWait, &low) || ((high << 8) | low) != crc) {
            if (!failedBlock(XMODEM_NAK)) return fail(true);
            continue;
        }
        unsigned char expected = static_cast<unsigned char>(total > 0 ? lastStored + 1 : 1);
        if (total > 0 && number == lastStored) {
            // The sender missed our acknowledgement and sent the block again: it is stored already.
            if (!failedBlock(XMODEM_ACK)) return fail(true);
            continue;
        }
        if (number != expected) return fail(true);
        if (total + size > capacity || total + size > XMODEM_MAX_TRANSFER) return fail(false);
        memcpy(buffer + total, block.data(), size);
        total += size;
        lastStored = number;
        errors = 0;
        request = XMODEM_ACK;
    }
}

int X_Modem_Read(unsigned char* buffer, uint32_t capacity, uint32_t* received) {
    if (buffer == nullptr) return 0;
    // Debug output stays off while the line carries the transfer and comes back however it ends.
    struct QuietLine {
        QuietLine() { ZIDAD_DebugDisable(); }
        ~QuietLine() { ZIDAD_DebugEnable(); }
    } quiet;
    InitialiseUartParam(115200);
    XModemLine uart = {nullptr, [](void*, uint32_t timeout, unsigned char* byte) { return readByte(timeout, byte); },
                       [](void*, const unsigned char* data, uint32_t length) { sendBytes(data, length); },
                       [](void*) { zaz_UartFlush(); }};
    int result = zaz_xmodem_receive(uart, buffer, capacity, received);
    // The last acknowledgement leaves the line before anything else uses it.
    if (result == 1) ZIDAD_Sleep(50);
    return result;
}
