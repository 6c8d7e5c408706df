#include "ivra/diru/DiruOsd.h"

#include "ivra/diru/DiruMhegAccess.h"
#include "porting/system/zaz_remote_control.h"
#include "slx/selection/AnyMHEGClient.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("slx/diru_osd", false);

int DIRU_OsdGetColourModel(void*) {
    AnyMHEGClient* client = diruMhegClient();
    if (client == nullptr) return 0;
    switch (client->getOsdColourModel()) {
        case zaze::ColourModel::ARGB4444: return 1;
        case zaze::ColourModel::ARGB8888: return 2;
        default: return 0;
    }
}

void DIRU_OsdGetResolution(unsigned& width, unsigned& height) {
    AnyMHEGClient* client = diruMhegClient();
    if (client == nullptr) {
        width = 720;
        height = 576;
        return;
    }
    client->getOsdResolution(&width, &height);
}

int DIRU_OsdLock(void*& buffer, int& pitch) {
    AnyMHEGClient* client = diruMhegClient();
    return client != nullptr ? client->osdLock(&buffer, &pitch) : 0;
}

void DIRU_OsdUnlock(int left, int top, int right, int bottom) {
    if (AnyMHEGClient* client = diruMhegClient()) client->osdUnlock(URect(UPoint(left, top), UPoint(right, bottom)));
}

int DIRU_OsdSetDesktopColour(MHEG_colour colour) {
    AnyMHEGClient* client = diruMhegClient();
    return client != nullptr && client->setDesktopColour(colour) ? 1 : 0;
}

int DIRU_OsdGraphicsMustBeSuppressed() { return 0; }
int DIRU_OsdSuppressGraphics() { return 0; }

int diruKeyForKind(int kind, int* second) {
    if (second != nullptr) *second = -1;
    if (kind >= 0 && kind <= 9) return 512 + kind;
    switch (kind) {
        case 10: return 522;
        case 11: return 523;
        case 12: return 524;
        case 13: return 525;
        case 14: return 526;
        case 15: return 620;
        case 16: return 527;
        case 17: return 529;
        case 18: return 530;
        case 19: return 531;
        case 20: return 532;
        case 21: return 560;
        case 22: return 556;
        case 23: return 533;
        case 24: return 534;
        case 25: return 535;
        case 26:
            if (second != nullptr) *second = 609;
            return 536;
        case 27:
            if (second != nullptr) *second = 610;
            return 537;
        case 28: return 538;
        case 29: return 539;
        case 30: return 540;
        case 31: return 557;
        case 34: return 600;
        default: return -1;
    }
}

int DIRU_IsKeySupported(int kind) {
    int second = -1;
    int key = diruKeyForKind(kind, &second);
    if (key < 0) return 0;
    if (ZAZ_IsKeySupported(ZAZ_keypressId(key)) != 0) return 1;
    return second >= 0 && ZAZ_IsKeySupported(ZAZ_keypressId(second)) != 0 ? 1 : 0;
}

int DIRU_NonLinearPlaybackKeysSupported() { return ZAZ_RemoteNonLinearPlaybackKeysSupported(); }

void DIRU_AssignNumberKeysToSTB() {}
void DIRU_AssignNumberKeysToEngine() {}
void DIRU_AssignPointerKeysToSTB() {}
void DIRU_AssignPointerKeysToEngine() {}
void DIRU_AssignDvrKeysToSTB() {}
void DIRU_AssignDvrKeysToEngine() {}
