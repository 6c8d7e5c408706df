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

// ---- The over-air download engine as the update monitor drives it ----

// What a finished search found: the image's code size and version.
struct DIRU_ZephrinDcfInfo {
    unsigned long codeSize;
    unsigned long version;
};

// An engine that takes the scan functions below in place of the receiver's over-air download
// engine (OADownload); tests set their own.
class AnyZephrinOadEngine {
public:
    virtual ~AnyZephrinOadEngine() {}
    virtual bool commenceOadScan(int sourceId) = 0;
    virtual bool tsLocked() = 0;
    // A handle of the image written in this scan, or null.
    virtual void* finishOadScan(DIRU_ZephrinDcfInfo* info) = 0;
    virtual void free(void* handle) = 0;
};
void DIRU_ZephrinSetOadEngine(AnyZephrinOadEngine* engine);

// Starts a search on the source's tuner; false without an engine (the receiver's is made by the
// first search, and needs the DSM-CC engine running).
bool DIRU_ZephrinCommenceOadScan(int sourceId);
// The tuner locked on the next transport stream; false without an engine.
bool DIRU_ZephrinTSLocked(void);
// Ends the search: the written image's handle, or null (always null without an engine).
void* DIRU_ZephrinFinishOadScan(DIRU_ZephrinDcfInfo* info);
// Releases the handle (none for null), drops any held image and ends the download session.
void DIRU_ZephrinFree(void* handle);
// Whether the download session has an enhanced SSU carousel (one with an update notification
// table) mounted; false without an engine.
bool DIRU_ZephrinEnhancedSSUEnabled(void);
// The engine's end of the search on one transport stream: 0 an image is held, else its last
// download error. To the update monitor.
void DIRU_ZephrinTSSearchComplete(signed char code);
// The engine's service of choice for the download: not used by this receiver.
struct DIRU_DVBService;
void DIRU_ZephrinPreferredDvbServiceForDownload(DIRU_DVBService* service);

#endif
