/*
 * Turns copy-protection requests into Macrovision settings on display 1 and into the SCART switch
 * that allows or blanks the analogue picture. The CGMS-A, CGMS and general protection calls all
 * write that one switch, so the latest of them wins. The CGMS call also looks at the last
 * Macrovision result, so Macrovision has to be set before it. Remembered values are separate
 * atomics, read and written without a lock.
 */
#include "porting/media/zaz_vbi.h"

#include "platform/chip/ChipResult.h"
#include "platform/chip/Display.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_scart.h"

#include <atomic>

namespace {

std::atomic<int> g_macrovisionResult(1);
std::atomic<uint32_t> g_aps(0);
std::atomic<uint32_t> g_cgmsa(0);
std::atomic<int> g_analogueCopyProtection(0);
std::atomic<bool> g_open(false);

ZAZ_VBIHandle const kHandle = reinterpret_cast<ZAZ_VBIHandle>(0x12345678);

// Blanks the analogue picture and mutes the SCART audio, or gives back what was asked.
void blankAnalogue(bool blank) {
    zaz_scart_set_analogue_allowed(!blank);
    zaz_scart_apply_outputs();
}

}  // namespace

ZAZ_VBIHandle ZAZ_VBICopyProtectionOpen() {
    g_open = true;
    return kHandle;
}

void ZAZ_VBICopyProtectionClose() { g_open = false; }

int ZAZ_VBICopyProtectionSetMacrovision(uint32_t mode) {
    Display* display = get_display_handle(1);
    bool on = mode == 1;
    Display::VbiSettings vbi;
    display->getVbiSettings(&vbi);
    vbi.macrovisionEnabled = on;
    bool accepted = display->setVbiSettings(vbi) == CHIP_OK;
    // The display call stands left of the && so that it is made even when the VBI settings were
    // refused; one refusal is enough for result 0.
    accepted = display->setMacrovision(on ? 2 : 0) == CHIP_OK && accepted;
    g_macrovisionResult = accepted ? 1 : 0;
    return g_macrovisionResult;
}

int ZAZ_VBICopyProtectionAPSSet(ZAZ_VBIHandle, int flag, uint32_t value) {
    // Values that come while the module is closed are dropped, yet the answer is still 1. While
    // open, flag 0 with value 2 gives protection 1; only 0 and 0 give 0.
    if (g_open) {
        g_aps = value;
        g_analogueCopyProtection = flag != 0 || value != 0 ? 1 : 0;
    }
    return 1;
}

int ZAZ_GetAnalogueCopyProtection(int* protection) {
    if (protection != nullptr) *protection = g_analogueCopyProtection;
    return 1;
}

int ZAZ_VBICopyProtectionCGMSASet(ZAZ_VBIHandle, uint32_t value) {
    blankAnalogue(value != 0);
    g_cgmsa = value;
    return 1;
}

uint32_t ZAZ_VBICopyProtectionCGMSAGet(ZAZ_VBIHandle) { return g_cgmsa; }

int ZAZ_VBICopyProtectionCGMSSet(ZAZ_VBIHandle, uint32_t value) {
    // Taken at the next volume or visibility change.
    zaz_scart_set_analogue_allowed(!(g_macrovisionResult && value != 0));
    return 1;
}

int ZAZ_SetCopyProtection(uint32_t protection) {
    blankAnalogue(protection == 1);
    return 1;
}

int ZAZ_VBITeletextOpen() { return 0; }
int ZAZ_VBITeletextInsert() { return 0; }
int ZAZ_VBITeletextClear() { return 0; }
int ZAZ_VBITeletextShowPage() { return 0; }
int ZAZ_VBITeletextStopShowingPage() { return 0; }
void ZAZ_VBITeletextClose() {}
void ZAZ_VBITeletextData() {}
void ZAZ_TraceInit_zaz_vbi() {}

void zaz_vbi_reset_for_test() {
    g_macrovisionResult = 1;
    g_aps = 0;
    g_cgmsa = 0;
    g_analogueCopyProtection = 0;
    g_open = false;
}
