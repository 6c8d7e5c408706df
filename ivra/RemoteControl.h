// RemoteControl: the key intake of the middleware. The porting layer's key call-back (infrared
// remote, front panel, network virtual remote, console test keys) only queues each key; the
// thread "remote" takes them in order and offers each to the key manager, then to the second
// handler (the system monitor), if any.
//
// The key manager may block the thread while the UI decides (remote key press publisher); the
// queue of 50 absorbs the keys that come meanwhile. A key equal to the newest one waiting is
// dropped (a held key does not pile up) and the booking system is told that remote keys were
// blocked; a key pressed again after others waits its turn; a key that meets a full queue is lost.
#ifndef IVRA_REMOTECONTROL_H
#define IVRA_REMOTECONTROL_H

#include "ivra/AnyZAZKeypressHandler.h"
#include "utilities/Active.h"
#include "utilities/ZidadMessageQueue.h"

class AnyKeypressManager;
class AnyRemoteKeysBlockedListener;

class RemoteControl : public AnyZAZKeypressHandler, public Active {
public:
    enum { QUEUE_LENGTH = 50, THREAD_STACK = 4096 };
    static const ZIDAD_TaskPriority THREAD_PRIORITY = 2;
    // Word 0 of a queue message; word 1 holds the key.
    enum MessageType { KEY_PRESS = 0, QUIT = 1 };

    // keypressManager: offered every key first (null while the key manager is not part of the
    // build: the keys then reach only the second handler). second: handed every key after the key
    // manager (may be null). bookingSystem: told of dropped repeats (null while there is no
    // booking system).
    RemoteControl(AnyKeypressManager* keypressManager, AnyZAZKeypressHandler* second,
                  AnyRemoteKeysBlockedListener* bookingSystem = nullptr);
    // Takes back the key call-back when it is still this object's, ends the thread, destroys the
    // queue.
    ~RemoteControl() override;

    // Creates the queue, starts the thread "remote", initialises the porting layer's remote
    // control and installs the key call-back; false at the first step that fails.
    bool initialise();

    // On the key's thread: queues the key without waiting. True when queued; false when the
    // queue was full or the key repeats the one waiting at its head (both dropped).
    bool handleKeypress(ZAZ_keypressId key) override;

    // The porting layer's key call-back; data is the RemoteControl.
    static void zazRemoteControlCallback(ZAZ_keypressId key, void* data);

private:
    RemoteControl(const RemoteControl&) = delete;
    RemoteControl& operator=(const RemoteControl&) = delete;

    void threadMain() override;
    // The key manager's answer, or the second handler's when there is one.
    bool processUserInput(ZAZ_keypressId key);

    AnyKeypressManager* const m_keypressManager;
    AnyZAZKeypressHandler* const m_second;
    AnyRemoteKeysBlockedListener* const m_bookingSystem;
    ZidadMessageQueue m_queue;
    bool m_callbackInstalled;
};

#endif
