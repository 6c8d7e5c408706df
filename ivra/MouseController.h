// MouseController: moves the porting layer's mouse events onto the mouse call-back monitor's
// thread ("MouseMonitor") and hands them to its two observers there. The porting layer's thread
// only copies the event and posts it; a full monitor queue drops the event.
//
// The observer slots are fixed at start-up (the control task attaches itself); each delivery and
// each attach or detach takes the controller's mutex, so an observer that detaches is never
// called afterwards.
#ifndef IVRA_MOUSECONTROLLER_H
#define IVRA_MOUSECONTROLLER_H

#include "ivra/AnyZazMouseEventListener.h"
#include "utilities/AnyCallbackHandler.h"
#include "utilities/CommandThread.h"
#include "utilities/ZidadMutex.h"

class AnyCallbackMonitor;
class AnyMouseEventObserver;
class AnyZazMouseIF;

class MouseController : public AnyCallbackHandler, public AnyZazMouseEventListener {
public:
    enum { COMMAND_STACK = 65536, COMMAND_QUEUE_LENGTH = 256 };
    static const ZIDAD_TaskPriority COMMAND_PRIORITY = 2;
    // Word 0 of a posted event: its kind.
    enum Kind { MOUSE_DETECTED = 0, MOUSE_UNPLUGGED = 1, MOUSE_EVENT = 2 };

    // mouse: may be null (nothing initialises then). monitor: the delivery thread's owner.
    MouseController(AnyZazMouseIF* mouse, AnyCallbackMonitor& monitor);
    // Removes itself as the porting layer's mouse handler when it was installed.
    ~MouseController() override;

    // Once: initialises the mutex and the mouse interface and installs itself as its handler
    // (the controller counts as initialised only when all three succeed); then starts the command
    // thread "MouseControllerCommand". True when initialised and the thread runs.
    bool initialise(unsigned int mode);
    bool isInitialised() const { return m_initialised; }

    // Slot 1 when empty, else slot 2 when empty: true; false with both taken (no duplicate
    // check).
    bool attach(AnyMouseEventObserver& observer);
    // Clears slot 1 when it holds the observer, else slot 2 when it does.
    void detach(AnyMouseEventObserver& observer);

    // The porting layer's thread: posts kinds 0 to 2 with a copy of the event; others are
    // dropped.
    void mouseEventHandler(ZAZ_MouseEventData message) override;
    // The monitor's thread: delivers one posted event and frees its copy.
    void handleCallback(const ZIDAD_Message& message) override;

    // Each calls observer slot 1, then slot 2, under the mutex.
    void mouseEvent(ZAZ_MouseEventData event);
    void usbMouseDetected();
    void usbMouseUnplugged();

private:
    MouseController(const MouseController&) = delete;
    MouseController& operator=(const MouseController&) = delete;

    ZidadMutex m_mutex;  // guards the two slots and each delivery
    AnyZazMouseIF* const m_mouse;
    AnyCallbackMonitor& m_monitor;
    bool m_initialised;
    AnyMouseEventObserver* m_observer1;
    AnyMouseEventObserver* m_observer2;
    CommandThread m_commandThread;
};

#endif
