/*
 * Starts mouse hot-plug support and connects listeners to the porting layer's mouse events. The
 * listener travels as the handler's untyped data pointer beside one fixed static function, which
 * turns the pointer back into a listener and forwards the event. Registering and deregistering
 * take the same mutex, while event delivery does not.
 */
#include "ivra/ZazMouseIF.h"

#include "ivra/AnyZazMouseEventListener.h"
#include "porting/system/zaz_hardware_state.h"
#include "porting/system/zaz_virtual_remote.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("slx/icemouseif", false);

// The porting layer's own hot-plug start, which takes no mode and hands nothing back.
int portingHotplugStart(unsigned int, unsigned int* value) {
    *value = 0;
    return ZAZ_HotplugInit();
}

ZAZ_MouseEventHandler handlerFunction() { return &ZazMouseIF::mouseEventsCallback; }

// The parameter type matters: the call-back casts the pointer back to AnyZazMouseEventListener, so
// it must become void* from exactly that type. Constness is dropped because the handler data is a
// plain void*.
void* handlerData(const AnyZazMouseEventListener* listener) {
    return const_cast<void*>(static_cast<const void*>(listener));
}

}  // namespace

struct ZazMouseIF::Private {
    explicit Private(HotplugStart start) : hotplugStart(start), hotplugValue(0) {}
    HotplugStart hotplugStart;
    unsigned int hotplugValue;
    ZidadMutex mutex;
};

ZazMouseIF::ZazMouseIF() : ZazMouseIF(portingHotplugStart) {}

ZazMouseIF::ZazMouseIF(HotplugStart hotplugStart) : m_private(new Private(hotplugStart)) { m_private->mutex.initialise(); }

// Defined here, where Private is a complete type, because the unique_ptr needs that to delete it.
ZazMouseIF::~ZazMouseIF() {}

bool ZazMouseIF::initialise(unsigned int mode) {
    // The constructor makes the same call but drops its answer; here a failure ends initialise
    // before hot-plug support is started.
    if (!m_private->mutex.initialise()) return false;
    unsigned int value = 0;
    if (m_private->hotplugStart(mode, &value) != 1) {
        m_private->hotplugValue = 0;
        return false;
    }
    m_private->hotplugValue = value;
    return true;
}

unsigned int ZazMouseIF::hotplugValue() const { return m_private->hotplugValue; }

bool ZazMouseIF::registerEventHandler(const AnyZazMouseEventListener* listener) {
    ZidadMutexLock lock(m_private->mutex);
    return ZAZ_MouseRegisterEventHandler(handlerFunction(), handlerData(listener)) == 1;
}

bool ZazMouseIF::deregisterEventHandler(const AnyZazMouseEventListener* listener) {
    ZidadMutexLock lock(m_private->mutex);
    return ZAZ_MouseDeregisterEventHandler(handlerFunction(), handlerData(listener)) == 1;
}

void ZazMouseIF::mouseEventsCallback(void* data, ZAZ_MouseEventData message) {
    if (data != nullptr) static_cast<AnyZazMouseEventListener*>(data)->mouseEventHandler(message);
}
