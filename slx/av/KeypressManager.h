// KeypressManager: offers every key from the remote-control thread "remote" to a short stack of
// key clients until one consumes it. The stack follows the OSD: the client that holds the top OSD
// plane comes first, then the more important key clients; less important ones get no keys. The
// OSD resource managers (through TopOsdClientGlue with several plane groups) report the top
// holder. Key 560 ("epg") is first offered as 588 ("mheg_epg").
//
// The stack mutex guards the registered clients and the stack; handleKeypress copies the stack
// under it and offers the key without it, since a client may block until the UI thread answers,
// and the UI thread may meanwhile take the OSD and so rebuild the stack.
#ifndef SLX_AV_KEYPRESSMANAGER_H
#define SLX_AV_KEYPRESSMANAGER_H

#include "slx/av/AnyKeypressManager.h"
#include "slx/av/AnyTopOsdClientListener.h"
#include "utilities/ZidadMutex.h"

class AnyResourceAndKeypressClient;

class KeypressManager : public AnyTopOsdClientListener, public AnyKeypressManager {
public:
    enum { LEVELS = 4, KEY_EPG = 560, KEY_MHEG_EPG = 588 };

    KeypressManager();
    ~KeypressManager() override;

    // Creates the stack mutex.
    bool initialise();
    // The client takes its level's place (replacing another of that level).
    void registerKeypressClient(AnyResourceAndKeypressClient& client);
    void deregisterKeypressClient(AnyResourceAndKeypressClient& client);
    // Rebuilds the stack for the new top OSD holder (none: nobody).
    void registerTopOSDClient(AnyResourceClient* top) override;
    // True when a client on the stack consumed the key.
    bool handleKeypress(ZAZ_keypressId& key) override;

    bool findIndexOfClientInStack(unsigned& index, const AnyResourceClient* client) const;
    AnyResourceAndKeypressClient* getKeypressStackClient(unsigned index) const;
    unsigned stackSize() const;
    unsigned registeredCount() const;
    // The client when it is one of the registered key clients, else null.
    AnyResourceAndKeypressClient* safeCast(AnyResourceClient* client) const;
    static bool handled(AnyResourceAndKeypressClient* client, ZAZ_keypressId& key);
    void resetStack();

private:
    KeypressManager(const KeypressManager&) = delete;
    KeypressManager& operator=(const KeypressManager&) = delete;

    AnyResourceAndKeypressClient* safeCastLocked(AnyResourceClient* client) const;
    bool inStackLocked(const AnyResourceClient* client) const;

    AnyResourceAndKeypressClient* m_clients[LEVELS];
    unsigned m_clientCount;
    AnyResourceAndKeypressClient* m_stack[LEVELS];
    unsigned m_stackSize;
    mutable ZidadMutex m_mutex;
};

#endif
