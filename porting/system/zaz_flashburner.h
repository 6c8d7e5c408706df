// The porting layer's side of software update: the running software's version, whether an
// update announced over the air applies to this receiver, the download engine's host support
// (download control file name, image verification keys, a place for the downloaded bytes), the
// image CRC check, and writing a received image into the flash partition the boot loader starts
// from, marked for the boot loader by the OAD flag.
//
// A software image is a 136-byte header and the image data. Header fields read here (32-bit
// little-endian words): CRC-32 of the data at 48, the download control file name (32 bytes,
// zero-padded) at 91, the image length with the header at 124, the image's software version at
// 128. Images are collected in "/root/oad/tmp.bin" before they go to flash partition 1; the OAD
// flag is the byte 0x55 at the start of the partition named "oadflag".
#ifndef PORTING_SYSTEM_ZAZ_FLASHBURNER_H
#define PORTING_SYSTEM_ZAZ_FLASHBURNER_H

#include <cstdint>

enum {
    ZAZ_SOFTWARE_VERSION = 297,
    ZAZ_SOFTWARE_MINOR_VERSION = 0,
    ZAZ_IMAGE_HEADER_SIZE = 136,
    ZAZ_IMAGE_HEADER_CRC = 48,
    ZAZ_IMAGE_HEADER_DCF_NAME = 91,
    ZAZ_IMAGE_HEADER_LENGTH = 124,
    ZAZ_IMAGE_HEADER_VERSION = 128,
    ZAZ_IMAGE_DCF_NAME_SIZE = 32,
    ZAZ_IMAGE_FLASH_PARTITION = 1,
    ZAZ_VERIFICATION_KEY_SIZE = 256
};

// The image slot: where the update engine may collect an image, and the largest image accepted.
const uint32_t ZAZ_IMAGE_SLOT_ADDRESS = 0xA0000000u;
const uint32_t ZAZ_IMAGE_SLOT_SIZE = 0x2600000u;

// The folder of the image verification keys, in the product's read-only folder: one PEM file
// per key, "key<number>_authority<authority>.pem" (number 1 to 255; keys of one signing
// authority share its number), each an RSA-2048 public key with exponent 65537.
const char ZAZ_VERIFICATION_KEY_FOLDER[] = "/root/rootfs_rarely_rw/update_keys";

// An update announcement, as the caller built it from the broadcast.
struct ZAZ_SoftwareUpdateDescriptor {
    uint32_t oui;
    uint16_t modelId;
    uint16_t newVersion;                // 0 or above the running version
    const char* const* customerNames;
    uint16_t customerNameCount;         // 0: no customer restriction
    const char* const* macPatterns;     // "*" matches any character
    uint16_t macPatternCount;           // 0: no MAC restriction
    uint16_t lowerVersionBound;         // 0, or below the running version
    uint16_t upperVersionBound;         // 0, or above the running version
};

// A verification key handed to the download engine.
struct ZAZ_ZephrinKey {
    uint32_t reserved;        // the key's signing authority
    uint32_t present;         // 1
    uint32_t length;          // 256
    const uint8_t* data;      // the RSA modulus, big-endian; stays until the process ends
};

extern "C" {
// The running software's version (297) and minor version (0); the browser plug-ins call these.
int ZAZ_SoftwareVersion(void);
int ZAZ_SoftwareMinorVersion(void);
}

// Copies the version postfix " " (one space); 1.
int ZAZ_SoftwareVersionPostfix(char* text);
// The update OUI: the software profile's OUI text read as a hexadecimal number.
uint32_t ZAZ_SoftwareUpdateGetOUI(void);
// 1 when the announced update applies to this receiver. Mode 0: same OUI. Mode 1: same OUI and
// model id 0 or this model. Mode 2: same OUI, the model when checkModel is set, then the
// version, customer, version bound and MAC pattern rules. An announced customer name applies
// to receivers whose customer name starts with it (an empty name applies to none).
int ZAZ_SoftwareUpdateIsDescriptionApplicable(int mode, const ZAZ_SoftwareUpdateDescriptor* descriptor,
                                              int checkModel);
// 1 when the first n characters of pattern and text are equal ignoring case, "*" in the pattern
// matching any character; 1 for n of 0 or less.
int strncmpi(const char* pattern, const char* text, int n);

// Download engine host support.
const char* ZAZ_ZephrinGetDCFName(void);
int ZAZ_ZephrinWriteBytesToFlash(const uint8_t* data, uint32_t length, uint32_t offset, int flag);
// Reads back length bytes at offset of the temporary image: 1 when all were read, else 0.
int ZAZ_ZephrinReadBytesFromFlash(uint8_t* data, uint32_t length, uint32_t offset);
int ZAZ_ZephrinActivateNewCode(void);
// Key number 1 to 255 of the key folder into *key: 1, or 0 when there is no such key file or it
// holds no usable key.
int ZAZ_ZephrinGetKey(int number, ZAZ_ZephrinKey* key);
int ZAZ_ZephrinReleaseKey(void);
int ZAZ_ZephrinInvalidateKeys(void);
// The number of signing authorities of the key folder, at least 1: an image must be signed by
// each, and with no key at all nothing is authenticated.
int ZAZ_ZephrinGetExpectedNumberOfSignatures(void);

// Image handling for the software upgrader.
int ZAZ_GetHeaderSize(void);
// Copies the header's download control file name (name: 33 bytes, zero-filled) and version.
void ZAZ_GetSoftwareDcfAndVersion(const uint8_t* header, char* name, uint32_t* version);
// The image slot's address and size; returns the size.
uint32_t ZAZ_GetUnusedSlot(uint32_t* address, uint32_t* size);
// The MPEG-2 section CRC-32 (start 0xFFFFFFFF, no final inversion); 0xFFFFFFFF for no bytes.
uint32_t ZAZ_CalculateCRC32(const uint8_t* data, uint32_t length);
// 1 when the header's CRC equals the CRC of the image data, else 0: also for a buffer shorter
// than the header, and for an image length shorter than the header, longer than the buffer of
// bufferLength bytes the image lies in, or with a data part of 0x2600000 bytes or more (the slot).
int ZAZ_MakeCRC(const uint8_t* image, uint32_t bufferLength);
// Writes length bytes at offset of the temporary image file (offset 0 starts a new file). Flag 0
// fails. 1 or 0.
int ZAZ_WriteSoftwareToFlash(const uint8_t* data, uint32_t length, uint32_t offset, int flag);
int ZAZ_DeactivateCurrentSoftware(void);
// Erases flash partition 1, writes the temporary image into it, deletes the file, sets the OAD
// flag and removes the writable profile folder: 1, or 0 at the first failing step.
int ZAZ_ActivateNewSoftware(void);
// Erases the "oadflag" partition and writes 0x55 at its start: 1 or 0.
int ZAZ_SetOADFlag(void);

// Forgets the download control file name built so far (it is built again from the profile).
void zaz_flashburner_reset(void);

#endif
