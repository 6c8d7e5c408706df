#include "update/DiruTulve.h"

#include "porting/system/zaz_tulve.h"
#include "update/IDownload.h"
#include "update/WebUpdateMonitor.h"

const char* DIRU_TulveDownload(int server, const char* name, int* error, void*) {
    if (name == nullptr) return nullptr;
    int status = 1;
    int result = ZAZ_TulveDownload(server, name, &status, nullptr, 0);
    if (error != nullptr) *error = result;
    if (result != 0) return nullptr;
    return ZAZ_TulveGetLocalFilePathAndName(name);
}

int DIRU_TulveDeleteDownloadedFile(const char* localPath) {
    if (localPath == nullptr) return 0;
    return ZAZ_TulveDeleteDownloadedFile(localPath);
}

int DIRU_TulveCheckServerConnection(int server, int postfix) {
    return ZAZ_TulveCheckServerConnection(server, static_cast<uint16_t>(postfix & 0xFFFF));
}

int DIRU_TulveGetRegisteredUpdateServerCount(void) { return ZAZ_TulveGetRegisteredUpdateServerCount(); }

int DIRU_TulveIsDownloadActive(void) { return ZAZ_TulveIsDownloadActive(); }

int DIRU_TulveGetActiveDownloadFileSize(void) { return ZAZ_TulveGetActiveDownloadFileSize(); }

int DIRU_TulveStopActiveDownloadAction(void) {
    ZAZ_TulveStopActiveDownloadAction();
    return 1;
}

// The porting layer reads the active download file only.
bool DIRU_TulveReadBytesFromRam(unsigned char* buffer, unsigned length, unsigned offset, bool targetIsAbsolute, bool) {
    if (targetIsAbsolute) return false;
    return ZAZ_TulveReadBytesFromRam(buffer, length, offset) == 1;
}

void DIRU_TulveInformPercentageComplete(unsigned percentage) { WebUpdateMonitor::percentageComplete(percentage); }

bool DIRU_TulveGetPermission(void*, DIRU_SoftwareUpdateDownloadType) { return WebUpdateMonitor::tulveGetPermissionCalled(); }

void DIRU_TulveWebScanComplete(signed char code) { WebUpdateMonitor::webScanComplete(code); }

bool DIRU_TulveCommenceWebScan(int serverIndex, int searchType) {
    IDownload::Use engine = IDownload::useOrCreate();
    if (!engine) return false;
    engine->tulveCommenceWebScan(serverIndex, searchType);
    return true;
}

DIRU_TulveWebHandle_t* DIRU_TulveFinishWebScan(DIRU_ZephrinDcfInfo* info) {
    IDownload::Use engine = IDownload::use();
    return engine ? engine->tulveFinishWebScan(info) : nullptr;
}

void DIRU_TulveFree(DIRU_TulveWebHandle_t* handle) {
    IDownload::Use engine = IDownload::use();
    if (engine) engine->tulveFree(handle);
}
