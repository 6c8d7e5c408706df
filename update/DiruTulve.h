// The internet download engine's host functions (the "Tulve" family): downloads from the update
// servers through the porting layer (porting/system/zaz_tulve.h) and the reports to the internet
// update monitor. Trace module "slx/diru_tulve".
#ifndef UPDATE_DIRUTULVE_H
#define UPDATE_DIRUTULVE_H

#include "update/DiruZephrin.h"

#include <cstdint>

struct DIRU_TulveWebHandle_t;

// The engine's entry points: start the search of one server (creating the engine on first use;
// true), finish the search (the handle of the image found, or null; info filled when given) and
// free a handle.
bool DIRU_TulveCommenceWebScan(int serverIndex, int searchType);
DIRU_TulveWebHandle_t* DIRU_TulveFinishWebScan(DIRU_ZephrinDcfInfo* info);
void DIRU_TulveFree(DIRU_TulveWebHandle_t* handle);

// The local path of the downloaded file, or null with *error set (1 when the porting layer gave
// no result); valid until the next call on the same thread.
const char* DIRU_TulveDownload(int server, const char* name, int* error, void* passedOn);
int DIRU_TulveDeleteDownloadedFile(const char* localPath);
int DIRU_TulveCheckServerConnection(int server, int postfix);
int DIRU_TulveGetRegisteredUpdateServerCount(void);
int DIRU_TulveIsDownloadActive(void);
int DIRU_TulveGetActiveDownloadFileSize(void);
int DIRU_TulveStopActiveDownloadAction(void);
bool DIRU_TulveReadBytesFromRam(unsigned char* buffer, unsigned length, unsigned offset, bool targetIsAbsolute, bool flag);
void DIRU_TulveInformPercentageComplete(unsigned percentage);
bool DIRU_TulveGetPermission(void* callerData, DIRU_SoftwareUpdateDownloadType type);
void DIRU_TulveWebScanComplete(signed char code);

#endif
