#include "ivra/MouseController.h"

#include "ivra/AnyMouseEventObserver.h"
#include "ivra/AnyZazMouseIF.h"
#include "utilities/AnyCallbackMonitor.h"
#include "utilities/QuoltTracer.h"

#include <new>

namespace {

QuoltTracer s_tracer("slx/mousecontroller", false);

}  // namespace

MouseController::MouseController(AnyZazMouseIF* mouse, AnyCallbackMonitor& monitor)
    : m_mouse(mouse), m_monitor(monitor), m_initialised(false), m_observer1(nullptr), m_observer2(nullptr) {
    // Made at once: observers may attach before initialise.
    m_mutex.initialise();
}

MouseController::~MouseController() {
    if (m_initialised && m_mouse != nullptr) m_mouse->deregisterEventHandler(this);
}

bool MouseController::initialise(unsigned int mode) {
    if (!m_initialised) {
        m_initialised = m_mutex.initialise() && m_mouse != nullptr && m_mouse->initialise(mode) &&
                        m_mouse->registerEventHandler(this);
    }
    return m_initialised &&
           m_commandThread.initialise("MouseControllerCommand", COMMAND_PRIORITY, COMMAND_STACK, COMMAND_QUEUE_LENGTH);
}

bool MouseController::attach(AnyMouseEventObserver& observer) {
    ZidadMutexLock lock(m_mutex);
    if (m_observer1 == nullptr) {
        m_observer1 = &observer;
    } else if (m_observer2 == nullptr) {
        m_observer2 = &observer;
    } else {
        return false;
    }
    return true;
}

void MouseController::detach(AnyMouseEventObserver& observer) {
    ZidadMutexLock lock(m_mutex);
    if (m_observer1 == &observer) {
        m_observer1 = nullptr;
    } else if (m_observer2 == &observer) {
        m_observer2 = nullptr;
    }
}

void MouseController::mouseEventHandler(ZAZ_MouseEventData message) {
    if (message.type < MOUSE_DETECTED || message.type > MOUSE_EVENT) return;
    ZAZ_MouseEventData* copy = new (std::nothrow) ZAZ_MouseEventData(message);
    if (copy == nullptr) return;
    ZIDAD_Message posted;
    posted.word[0] = static_cast<uintptr_t>(message.type);
    posted.word[1] = reinterpret_cast<uintptr_t>(static_cast<AnyCallbackHandler*>(this));
    posted.word[2] = reinterpret_cast<uintptr_t>(copy);
    if (!m_monitor.signalCallback(posted)) delete copy;
}

void MouseController::handleCallback(const ZIDAD_Message& message) {
    ZAZ_MouseEventData* copy = reinterpret_cast<ZAZ_MouseEventData*>(message.word[2]);
    switch (message.word[0]) {
    case MOUSE_DETECTED:
        usbMouseDetected();
        break;
    case MOUSE_UNPLUGGED:
        usbMouseUnplugged();
        break;
    case MOUSE_EVENT:
        if (copy != nullptr) mouseEvent(*copy);
        break;
    default:
        break;
    }
    delete copy;
}

void MouseController::mouseEvent(ZAZ_MouseEventData event) {
    ZidadMutexLock lock(m_mutex);
    if (m_observer1 != nullptr) m_observer1->mouseEvent(event);
    if (m_observer2 != nullptr) m_observer2->mouseEvent(event);
}

void MouseController::usbMouseDetected() {
    ZidadMutexLock lock(m_mutex);
    if (m_observer1 != nullptr) m_observer1->usbMouseDetected();
    if (m_observer2 != nullptr) m_observer2->usbMouseDetected();
}

void MouseController::usbMouseUnplugged() {
    ZidadMutexLock lock(m_mutex);
    if (m_observer1 != nullptr) m_observer1->usbMouseUnplugged();
    if (m_observer2 != nullptr) m_observer2->usbMouseUnplugged();
}
