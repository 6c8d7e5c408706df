#include "slx/av/EmulatedEightBitOsdOnARGB8888.h"

EmulatedEightBitOsdOnARGB8888* EmulatedEightBitOsdOnARGB8888::createEmulator(OSDProxy& proxy) {
    std::unique_ptr<EmulatedEightBitOsdOnARGB8888> emulator(new (std::nothrow) EmulatedEightBitOsdOnARGB8888(proxy));
    if (emulator == nullptr || !emulator->allocate()) return nullptr;
    return emulator.release();
}
