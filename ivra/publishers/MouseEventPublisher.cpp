#include "ivra/publishers/MouseEventPublisher.h"

#include "ivra/publishers/AnyMouseDeviceEventListener.h"
#include "ivra/publishers/AnyMouseEventListener.h"
#include "ivra/publishers/ListenerList.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("slx/mouseeventpublisher", false);

ZidadMutex& initialised(ZidadMutex& mutex) {
    mutex.initialise();
    return mutex;
}

}  // namespace

struct MouseEventPublisher::MouseEventPublisherImpl {
    MouseEventPublisherImpl() : events(initialised(mutex), true), devices(mutex, true) {}

    ZidadMutex mutex;
    ListenerList<AnyMouseEventListener> events;
    ListenerList<AnyMouseDeviceEventListener> devices;
};

MouseEventPublisher::MouseEventPublisher() : m_impl(new MouseEventPublisherImpl) {}

MouseEventPublisher::~MouseEventPublisher() {}

bool MouseEventPublisher::registerListener(AnyMouseEventListener* listener) { return m_impl->events.add(listener); }

bool MouseEventPublisher::registerDeviceEventListener(AnyMouseDeviceEventListener* listener) {
    return m_impl->devices.add(listener);
}

bool MouseEventPublisher::deregisterListener(AnyMouseEventListener* listener) { return m_impl->events.remove(listener); }

bool MouseEventPublisher::deregisterDeviceEventListener(AnyMouseDeviceEventListener* listener) {
    return m_impl->devices.remove(listener);
}

void MouseEventPublisher::usbMouseDetected() { m_impl->devices.notify(&AnyMouseDeviceEventListener::usbMouseDetected); }

void MouseEventPublisher::usbMouseUnplugged() { m_impl->devices.notify(&AnyMouseDeviceEventListener::usbMouseUnplugged); }

void MouseEventPublisher::mouseEvent(ZAZ_MouseEventData event) { m_impl->events.notify(&AnyMouseEventListener::mouseEvent, event); }
