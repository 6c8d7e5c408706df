#include "slx/av/EightBitOsdInterface.h"

#include "slx/av/EmulatedEightBitOsdOnARGB4444.h"
#include "slx/av/EmulatedEightBitOsdOnARGB8888.h"
#include "slx/av/OSDProxy.h"
#include "slx/av/TrivialEightBitOsdInterface.h"

EightBitOsdInterface* EightBitOsdInterface::create(OSDProxy& proxy) {
    switch (proxy.colourModel().model()) {
        case zaze::ColourModel::CLUT8: return new (std::nothrow) TrivialEightBitOsdInterface(proxy);
        case zaze::ColourModel::ARGB4444: return EmulatedEightBitOsdOnARGB4444::createEmulator(proxy);
        case zaze::ColourModel::ARGB8888: return EmulatedEightBitOsdOnARGB8888::createEmulator(proxy);
        default: return nullptr;
    }
}

unsigned EightBitOsdInterface::width() const { return m_proxy.width(); }

unsigned EightBitOsdInterface::height() const { return m_proxy.height(); }
