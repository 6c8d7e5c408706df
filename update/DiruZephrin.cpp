#include "update/DiruZephrin.h"

#include "porting/system/zaz_flashburner.h"
#include "slx/dsmcc/QuoltDsmcc.h"
#include "update/OADownload.h"
#include "update/UpdateMonitor.h"

#include <atomic>

const char* DIRU_ZephrinGetDCFName(void) { return ZAZ_ZephrinGetDCFName(); }

unsigned DIRU_ZephrinGetCurrentSoftwareVersion(void) { return static_cast<unsigned>(ZAZ_SoftwareVersion()); }

// Progress and permission go to the over-air update monitor.
void DIRU_ZephrinInformPercentageComplete(unsigned percentage) { UpdateMonitor::percentageComplete(percentage); }

bool DIRU_ZephrinGetPermission(void*, DIRU_SoftwareUpdateDownloadType) { return UpdateMonitor::zephrinGetPermissionCalled(); }

namespace {
std::atomic<AnyZephrinOadEngine*> s_oadEngine{nullptr};
}

void DIRU_ZephrinSetOadEngine(AnyZephrinOadEngine* engine) { s_oadEngine.store(engine); }

// The scan functions go to a set engine (tests), else to the process-wide over-air download
// engine, made by the first scan over the running DSM-CC engine.
bool DIRU_ZephrinCommenceOadScan(int sourceId) {
    AnyZephrinOadEngine* engine = s_oadEngine.load();
    if (engine != nullptr) return engine->commenceOadScan(sourceId);
    OADownload::Use download = OADownload::use();
    if (!download) {
        QuoltDsmcc* dsmcc = QuoltDsmcc::instance();
        if (dsmcc == nullptr) return false;
        OADownload::Use made = OADownload::useOrCreate(*dsmcc);
        return made && made->zephrinCommenceOadScan(sourceId);
    }
    return download->zephrinCommenceOadScan(sourceId);
}

bool DIRU_ZephrinTSLocked(void) {
    AnyZephrinOadEngine* engine = s_oadEngine.load();
    if (engine != nullptr) return engine->tsLocked();
    OADownload::Use download = OADownload::use();
    return download && download->zephrinTSLocked();
}

bool DIRU_ZephrinEnhancedSSUEnabled(void) {
    OADownload::Use download = OADownload::use();
    return download && download->isEnhancedCarousel();
}

void* DIRU_ZephrinFinishOadScan(DIRU_ZephrinDcfInfo* info) {
    AnyZephrinOadEngine* engine = s_oadEngine.load();
    if (engine != nullptr) return engine->finishOadScan(info);
    OADownload::Use download = OADownload::use();
    return download ? download->zephrinFinishOadScan(info) : nullptr;
}

void DIRU_ZephrinFree(void* handle) {
    AnyZephrinOadEngine* engine = s_oadEngine.load();
    if (engine != nullptr) {
        if (handle != nullptr) engine->free(handle);
        return;
    }
    OADownload::Use download = OADownload::use();
    if (download) download->zephrinFree(handle);
}

void DIRU_ZephrinTSSearchComplete(signed char code) { UpdateMonitor::tsSearchComplete(code); }

void DIRU_ZephrinPreferredDvbServiceForDownload(DIRU_DVBService*) {}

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
