// X-Modem on the production serial port: a sender of 1024-byte blocks and a receiver of 1024- and
// 128-byte blocks in CRC mode. Both run on the caller's thread, keep debug output off while the
// line carries the transfer, and must not run together with any other reader of the port.
#ifndef PORTING_SYSTEM_ZAZ_XMODEM_H
#define PORTING_SYSTEM_ZAZ_XMODEM_H

#include <cstdint>

enum {
    XMODEM_SOH = 0x01,
    XMODEM_STX = 0x02,
    XMODEM_EOT = 0x04,
    XMODEM_ACK = 0x06,
    XMODEM_NAK = 0x15,
    XMODEM_CAN = 0x18,
    XMODEM_CRC_REQUEST = 0x43
};

// The largest transfer X_Modem_Read accepts whatever the capacity (1 MiB).
enum { XMODEM_MAX_TRANSFER = 0x100000 };

// One byte of the CRC-16/XMODEM shift register (polynomial 0x1021, high bit first); a block's CRC
// is the register after its bytes and two zero bytes, starting from 0.
uint16_t updcrc(unsigned char byte, uint16_t crc);
// The CRC-16/XMODEM of the bytes (updcrc over them and two zero bytes).
uint16_t zaz_xmodem_crc(const unsigned char* data, uint32_t length);

// Sends the data in 1024-byte blocks (the last zero-filled) after a handshake; 1 when every block
// was acknowledged, else 0 (also for no data).
int X_Modem_Write(const unsigned char* data, uint32_t length);
// One 1024-byte block; on the last block EOT follows its acknowledgement. 1 acknowledged, 0 failed.
int SendPack(unsigned char number, const unsigned char* block, int last);
// Receives a transfer into buffer (at most capacity bytes, each block stored whole, so the length
// includes the sender's fill of the last block). A block sent again after its acknowledgement was
// lost is acknowledged and not stored again; any other block out of sequence cancels the transfer.
// More than ten blocks in a row that bring nothing new (cut short, a bad header or CRC, repeats of
// the last block) cancel it too. 1 and the length after a complete transfer, else 0.
int X_Modem_Read(unsigned char* buffer, uint32_t capacity, uint32_t* received);

// The line a receive runs on: one byte within a ring-read time-out (false when none came), bytes
// out, and the input discarded.
struct XModemLine {
    void* context;
    bool (*readByte)(void* context, uint32_t timeout, unsigned char* byte);
    void (*send)(void* context, const unsigned char* data, uint32_t length);
    void (*flush)(void* context);
};
// X_Modem_Read's receive on a line of the caller's (the production port's in X_Modem_Read; a
// memory line for fuzzing).
int zaz_xmodem_receive(const XModemLine& line, unsigned char* buffer, uint32_t capacity, uint32_t* received);

#endif
