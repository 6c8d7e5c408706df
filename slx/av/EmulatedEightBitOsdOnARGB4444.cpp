#include "slx/av/EmulatedEightBitOsdOnARGB4444.h"

EmulatedEightBitOsdOnARGB4444* EmulatedEightBitOsdOnARGB4444::createEmulator(OSDProxy& proxy) {
    std::unique_ptr<EmulatedEightBitOsdOnARGB4444> emulator(new (std::nothrow) EmulatedEightBitOsdOnARGB4444(proxy));
    if (emulator == nullptr || !emulator->allocate()) return nullptr;
    return emulator.release();
}
