#include "ivra/RemoteControl.h"

#include "slx/av/AnyKeypressManager.h"
#include "ivra/AnyRemoteKeysBlockedListener.h"
#include "porting/system/zaz_remote_control.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("slx/remote_control", false);

ZIDAD_Message keyMessage(RemoteControl::MessageType type, ZAZ_keypressId key) {
    ZIDAD_Message message = {};
    message.word[0] = type;
    message.word[1] = static_cast<uintptr_t>(static_cast<unsigned>(key));
    return message;
}

}  // namespace

RemoteControl::RemoteControl(AnyKeypressManager* keypressManager, AnyZAZKeypressHandler* second,
                             AnyRemoteKeysBlockedListener* bookingSystem)
    : m_keypressManager(keypressManager), m_second(second), m_bookingSystem(bookingSystem), m_callbackInstalled(false) {}

RemoteControl::~RemoteControl() {
    // The porting layer keeps calling what is installed: a call-back that names this object must
    // not outlive it.
    if (m_callbackInstalled) {
        ZAZ_KeypressCallback current = zaz_keys_current_callback();
        if (current.function == zazRemoteControlCallback && current.data == this) {
            ZAZ_KeypressCallback previous = zaz_keys_previous_callback();
            if (previous.data == this) {
                zaz_keys_clear_callbacks();
            } else {
                ZAZ_RestorePreviousKeypressFunction();
            }
        }
    }
    if (isRunning() && m_queue.isInitialised()) {
        m_queue.send(keyMessage(QUIT, 0));
        waitForThreadExit();
    }
    m_queue.terminate();
}

bool RemoteControl::initialise() {
    if (!m_queue.initialise(QUEUE_LENGTH)) return false;
    if (!run("remote", THREAD_PRIORITY, THREAD_STACK)) return false;
    if (ZAZ_RemoteInit() == 0) return false;
    ZAZ_RemoteRegisterKeypressFunction(zazRemoteControlCallback, this);
    m_callbackInstalled = true;
    return true;
}

void RemoteControl::zazRemoteControlCallback(ZAZ_keypressId key, void* data) {
    if (data != nullptr) static_cast<RemoteControl*>(data)->handleKeypress(key);
}

// Compared with the newest key waiting, not the next one the thread takes: a held key's repeats
// come back to back and collapse, while a key pressed again after others ("1357913" typed at once
// while the UI is slow to answer the first) keeps its place.
bool RemoteControl::handleKeypress(ZAZ_keypressId key) {
    ZIDAD_Message newest;
    if (m_queue.getNewest(newest) != 0 && newest.word[0] == KEY_PRESS &&
        newest.word[1] == static_cast<uintptr_t>(static_cast<unsigned>(key))) {
        if (m_bookingSystem != nullptr) m_bookingSystem->remoteKeysBlocked();
        return false;
    }
    return m_queue.sendTimeout(keyMessage(KEY_PRESS, key), 0);
}

void RemoteControl::threadMain() {
    for (;;) {
        ZIDAD_Message message;
        if (!m_queue.receive(message)) return;
        if (message.word[0] == QUIT) return;
        if (message.word[0] == KEY_PRESS) processUserInput(static_cast<ZAZ_keypressId>(static_cast<unsigned>(message.word[1])));
    }
}

bool RemoteControl::processUserInput(ZAZ_keypressId key) {
    bool handled = m_keypressManager != nullptr && m_keypressManager->handleKeypress(key);
    if (m_second != nullptr) return m_second->handleKeypress(key);
    return handled;
}
