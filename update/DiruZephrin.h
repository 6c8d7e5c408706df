// The download engines' host functions toward flash, keys and the receiver's identity (the
// "Zephrin" family). They forward to the porting layer (porting/system/zaz_flashburner.h);
// booleans toward it are inverted where it takes "relative" for "absolute". Trace module
// "slx/diru_zephrin".
#ifndef UPDATE_DIRUZEPHRIN_H
#define UPDATE_DIRUZEPHRIN_H

#include <cstdint>

// A public key as the porting layer hands it out.
struct DIRU_ZephrinKey {
    const unsigned char* body;   // the RSA modulus, big-endian; owned by the porting layer
    uint32_t length;
    int valid;
    uint32_t authority;
};

// The kind of permission asked of the user: 1 none wanted, 2 the user must agree.
enum DIRU_SoftwareUpdateDownloadType { DIRU_DOWNLOAD_TYPE_AUTOMATIC = 1, DIRU_DOWNLOAD_TYPE_PERMISSION = 2 };

// "/", the OUI, "/" and the profile's DCF name.
const char* DIRU_ZephrinGetDCFName(void);
unsigned DIRU_ZephrinGetCurrentSoftwareVersion(void);
void DIRU_ZephrinInformPercentageComplete(unsigned percentage);
// The over-air permission: always yes.
bool DIRU_ZephrinGetPermission(void* callerData, DIRU_SoftwareUpdateDownloadType type);
bool DIRU_ZephrinWriteBytesToFlash(const unsigned char* data, unsigned length, unsigned offset, bool targetIsAbsolute,
                                   bool last);
bool DIRU_ZephrinReadBytesFromFlash(unsigned char* buffer, unsigned length, unsigned offset, bool targetIsAbsolute,
                                    bool flag);
// 0 with the record filled, 1 when there is no record or no such key.
int DIRU_ZephrinGetKey(unsigned char number, DIRU_ZephrinKey* key);
int DIRU_ZephrinReleaseKey(unsigned char number, const unsigned char* body);
// 0 when the porting layer accepted, else 1.
int DIRU_ZephrinInvalidateKeys(unsigned char number);
unsigned DIRU_ZephrinGetExpectedNumberOfSignatures(void);

#endif
