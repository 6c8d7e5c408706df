// RemoteKeyPressPublisher: the remote control's keys for the UI. Unlike the other publishers it
// waits for an answer: remoteKeyPress offers the key to the listeners one after the other, in
// registration order, and each answers later, possibly from another thread, whether it handled
// the key; the first "handled" ends the offer. The UI application client owns it and answers its
// key-manager call with the result, so the calling thread (the remote control's "remote")
// blocks while the UI decides.
//
// The mutex is held while the listener list is copied and while one listener's remoteKeyPress
// runs, never during the wait, so listeners may come and go on other threads while a key is
// pending; a listener deregistered before its turn is skipped.
//
// A listener that does not answer holds the key path for at most the answer time-out (the
// software profile's remote-key answer time-out, 3 s unless set): its silence counts as "not
// handled" and the key goes on to the next listener with a call-back of its own, while the
// abandoned call-back waits for the late answer (RemoteKeyPressResultCallback).
#ifndef IVRA_PUBLISHERS_REMOTEKEYPRESSPUBLISHER_H
#define IVRA_PUBLISHERS_REMOTEKEYPRESSPUBLISHER_H

#include "ivra/publishers/AnyRemoteKeyPressListener.h"
#include "ivra/publishers/AnyRemoteKeyPressPublisher.h"
#include "ivra/publishers/ListenerList.h"

class RemoteKeyPressPublisher : public AnyRemoteKeyPressPublisher {
public:
    // answerTimeoutMs: how long one listener's answer is awaited (0 without limit).
    RemoteKeyPressPublisher();
    explicit RemoteKeyPressPublisher(unsigned answerTimeoutMs);
    ~RemoteKeyPressPublisher() override;

    bool registerListener(AnyRemoteKeyPressListener* listener) override;
    bool deregisterListener(AnyRemoteKeyPressListener* listener) override;

    // True when a listener answered that it handled the key; false when none did, none is
    // registered, or no call-back could be made (nobody then sees the key).
    bool remoteKeyPress(ZAZ_keypressId key);

    unsigned answerTimeoutMs() const { return m_answerTimeoutMs; }

private:
    RemoteKeyPressPublisher(const RemoteKeyPressPublisher&) = delete;
    RemoteKeyPressPublisher& operator=(const RemoteKeyPressPublisher&) = delete;

    const unsigned m_answerTimeoutMs;
    ListenerList<AnyRemoteKeyPressListener> m_listeners;
};

#endif
