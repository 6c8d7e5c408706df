#include "update/DiruZephrin.h"

#include "porting/system/zaz_flashburner.h"

const char* DIRU_ZephrinGetDCFName(void) { return ZAZ_ZephrinGetDCFName(); }

unsigned DIRU_ZephrinGetCurrentSoftwareVersion(void) { return static_cast<unsigned>(ZAZ_SoftwareVersion()); }

// The over-air update monitor is not part of this build: nobody follows the progress.
void DIRU_ZephrinInformPercentageComplete(unsigned) {}

bool DIRU_ZephrinGetPermission(void*, DIRU_SoftwareUpdateDownloadType) { return true; }

bool DIRU_ZephrinWriteBytesToFlash(const unsigned char* data, unsigned length, unsigned offset, bool targetIsAbsolute,
                                   bool) {
    return ZAZ_ZephrinWriteBytesToFlash(data, length, offset, targetIsAbsolute ? 0 : 1) == 1;
}

// The porting layer reads back relative offsets of the new image only.
bool DIRU_ZephrinReadBytesFromFlash(unsigned char* buffer, unsigned length, unsigned offset, bool targetIsAbsolute,
                                    bool) {
    if (targetIsAbsolute) return false;
    return ZAZ_ZephrinReadBytesFromFlash(buffer, length, offset) == 1;
}

int DIRU_ZephrinGetKey(unsigned char number, DIRU_ZephrinKey* key) {
    if (key == nullptr) return 1;
    ZAZ_ZephrinKey record{};
    if (ZAZ_ZephrinGetKey(number, &record) == 0) return 1;
    key->body = record.data;
    key->length = record.length;
    key->valid = record.present == 1 ? 1 : 0;
    key->authority = record.reserved;
    return 0;
}

int DIRU_ZephrinReleaseKey(unsigned char, const unsigned char*) { return ZAZ_ZephrinReleaseKey(); }

int DIRU_ZephrinInvalidateKeys(unsigned char) { return ZAZ_ZephrinInvalidateKeys() == 1 ? 0 : 1; }

unsigned DIRU_ZephrinGetExpectedNumberOfSignatures(void) {
    int expected = ZAZ_ZephrinGetExpectedNumberOfSignatures();
    return expected < 1 ? 1u : static_cast<unsigned>(expected);
}
