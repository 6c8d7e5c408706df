#include "dsmcc_src/Generic_Packet.h"

unsigned Generic_Packet::CreateFourByteIntFromBufferLocation(const unsigned char* bytes, unsigned length) {
    if (bytes == nullptr || length < 4) return 0;
    return (unsigned(bytes[0]) << 24) | (unsigned(bytes[1]) << 16) | (unsigned(bytes[2]) << 8) | bytes[3];
}
