// The persistent-store host functions of the MHEG engine: files of folders under the recording
// drive's storage folder (DvrDriveConfiguration's "/STORAGE" path, in drive form), named
// relative to it ("ps/name" for the "pst://" store). A name that is empty, absolute, holds a "\",
// a control byte or a "." or ".." segment is refused by every function: no name reaches outside
// the storage folder. clearMhegPersistentStorage empties the "ps" folder for the control task's
// reset. All of them are serialised by the caller (NonVolatileMemory's lock, which the clear
// takes too).
#ifndef IVRA_DIRU_DIRUNVM_H
#define IVRA_DIRU_DIRUNVM_H

#include <string>

typedef int (*DIRU_NvmEnumerateCallback)(const char* name, void* context);

int DIRU_NvmFileErase(const char* name);
int DIRU_NvmFileExists(const char* name);
// A new buffer with the whole file and its size, or null and 0.
unsigned char* DIRU_NvmFileRead(const char* name, int* size);
int DIRU_NvmFileWrite(const char* name, const void* data, unsigned length);
int DIRU_NvmReleaseFileBuffer(unsigned char* buffer);
unsigned long long DIRU_NvmSpaceUsed(const char* directory);
int DIRU_NvmClear(const char* directory, unsigned bytes);
int DIRU_NvmEnumerate(const char* directory, DIRU_NvmEnumerateCallback callback, void* context);
int DIRU_NvmIsTruePersistentStorageEnabled();

// The lock every persistent-store host call runs under (created on first use).
void DIRU_NvmLock();
void DIRU_NvmUnlock();

// Deletes every regular file of the "ps" folder under the lock; true when the listing ended
// normally (also for an empty or missing folder). A file already gone counts as deleted.
bool clearMhegPersistentStorage();

// Who hears that the "pst://" folder was cleared (the MHEG engine, which posts its store-reset
// message so that the store forgets its files); null removes it. The notice is given by
// DIRU_NvmNotifyStoreReset, which does nothing without a notifier.
void DIRU_NvmSetStoreResetNotifier(void (*notify)());
void DIRU_NvmNotifyStoreReset();

// The storage folder the functions work in (the recording drive's by default); a test or the
// console may point it elsewhere. Empty gives the default back.
void DIRU_NvmSetStorageFolder(const std::string& folder);
std::string DIRU_NvmStorageFolder();
// Whether a relative name stays inside the storage folder (the rules above).
bool DIRU_NvmIsSafeName(const char* name);

#endif
