// The information file of a recording ("<name>.ifo"): exactly 188 bytes laid out like one
// transport packet, multi-byte numbers big-endian:
//     0  1  0x47              14  4  duration in seconds    26  1  analogue copy protection
//     1  4  0xFF each         18  2  video PID (0 none)     27  1  SPDIF copy protection
//     5  2  "CR"              20  2  audio PID              28  1  HDMI copy protection
//     7  3  0x00 each         22  2  PCR PID                29  1  0x00: the stream is encrypted;
//    10  4  size in KiB       24  1  video codec                   0x01: it is clear
//                             25  1  audio codec            30  1  0x00
//    31 153 0xFF each        184  4  CRC-32 over bytes 5 to 183
// The CRC is the MPEG-2 section CRC (polynomial 0x04C11DB7, most significant bit first, initial
// value 0xFFFFFFFF, no final inversion). Files written before byte 29 was used hold 0x00 there:
// encrypted, as every recording then was.
#ifndef PORTING_MEDIA_DOREVO_INFO_FILE_H
#define PORTING_MEDIA_DOREVO_INFO_FILE_H

#include <cstdint>

enum { DOREVO_INFO_BYTES = 188, DOREVO_INFO_ENCRYPTED = 0x00, DOREVO_INFO_CLEAR = 0x01 };

struct DorevoInfo {
    uint32_t sizeKb;
    uint32_t durationSeconds;
    uint16_t videoPid;
    uint16_t audioPid;
    uint16_t pcrPid;
    uint8_t videoCodec;
    uint8_t audioCodec;
    uint8_t analogue;
    uint8_t spdif;
    uint8_t hdmi;
    uint8_t clear;     // byte 29
    uint8_t reserved;  // byte 30
};

void dorevo_info_encode(const DorevoInfo& info, uint8_t bytes[DOREVO_INFO_BYTES]);
// False unless byte 0 is 0x47, bytes 5 and 6 are "CR" and the CRC matches.
bool dorevo_info_decode(const uint8_t bytes[DOREVO_INFO_BYTES], DorevoInfo* info);
// Reads the information file of a file specification ("<spec>.ifo"); false when missing or not
// valid.
bool dorevo_info_read(const char* fileSpecification, DorevoInfo* info);
// Writes it whole into a new file, then puts that in place of the old one, so that a power cut
// leaves either the old file or the new one; false when it could not be written.
bool dorevo_info_write(const char* fileSpecification, const DorevoInfo& info);

#endif
