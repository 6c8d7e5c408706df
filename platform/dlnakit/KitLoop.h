// KitLoop: the GLib main context the kit's GUPnP objects run on, driven by the host's event
// manager. arm() asks the host for one-shot read and write entries on the descriptors the
// context polls and a timer for its time-out; the first entry that fires cancels the others,
// runs one check and dispatch of the context and arms again. Calls into GUPnP from other threads
// go between enter() and leave() with the host's progress lock held, so the context has one
// owner at a time; leave() arms again so that what the call added is waited for.
#ifndef PLATFORM_DLNAKIT_KITLOOP_H
#define PLATFORM_DLNAKIT_KITLOOP_H

#include <glib.h>

#include <vector>

namespace dlnakit {

class KitLoop {
public:
    // The one loop of a progress handle, shared by the kit's player and renderer (counted; with
    // the progress lock held).
    static KitLoop* acquire(void* progress);
    static void release(KitLoop* loop);

    void* progress() const { return m_progress; }
    GMainContext* context() const { return m_context; }

    // With the progress lock held: owns the context on this thread and makes it the thread's
    // default, so that GUPnP's asynchronous work is attached to it.
    void enter();
    void leave();
    // Cancels every entry asked of the host (progress lock held).
    void disarm();
    // Prepares and queries the context and asks the host for the entries (progress lock held).
    void arm();
    // Answers awaited by the kit's users (progress lock held). GLib tells a context of sources
    // attached from other threads (a worker's finished task) only while some thread owns it,
    // and the event thread does not own it while it waits; so while answers are awaited the
    // loop looks again at least every AWAIT_MS.
    enum { AWAIT_MS = 100 };
    void awaiting(int delta) { m_awaiting += delta; }

private:
    struct Token {
        KitLoop* loop;
        void* entry;
    };
    static int onSocket(int socket, void* data);
    static int onTimer(void* data);
    void fired(Token* token);
    void addToken(Token* token, void* entry);

    explicit KitLoop(void* progress);
    ~KitLoop();
    KitLoop(const KitLoop&) = delete;
    KitLoop& operator=(const KitLoop&) = delete;

    void* m_progress;
    GMainContext* m_context;
    std::vector<Token*> m_tokens;
    std::vector<GPollFD> m_fds;
    int m_priority;
    int m_depth;
    int m_users;
    int m_awaiting = 0;
    bool m_inPump;
};

// Hands an interface event the kit heard to the observer of dlnaKitObserveNetIf, if any.
void observeNetIf(const char* who, int event, const void* record);

}  // namespace dlnakit

#endif
