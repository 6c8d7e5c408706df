// MediaPlayerCallback: the client an interaction-channel stream gives its player. It knows its
// stream only by engine reference, so a report that comes after the stream has gone finds none.
// status posts message 0x50000029 (this callback, the status) to the engine's asynchronous
// queue, where the stream handles it; counterTrigger queues a CounterTrigger event (16) for the
// stream with the trigger's id. Any thread. A stopped report refused because the engine's queue
// has gone frees the callback (the engine, which frees it otherwise, will not see it).
#ifndef MHEG_ENGINE_MEDIAPLAYERCALLBACK_H
#define MHEG_ENGINE_MEDIAPLAYERCALLBACK_H

#include "mheg/host/AnyMhegStreamPlayer.h"

#include <atomic>

class MediaPlayerCallback : public AnyMhegStreamPlayerClient {
public:
    explicit MediaPlayerCallback(unsigned streamRef) : m_streamRef(streamRef) {}
    ~MediaPlayerCallback() override {}

    void status(Status status) override;
    void counterTrigger(int triggerId) override;

    unsigned streamRef() const { return m_streamRef; }
    int handle() const { return m_handle.load(); }
    void setHandle(int handle) { m_handle.store(handle); }

    // Engine thread: the status message's callback and status handed to the stream they name
    // (the callback freed after a stopped status, also when its stream has gone).
    static void handleStatusMessage(MediaPlayerCallback* callback, int status);

private:
    unsigned m_streamRef;
    std::atomic<int> m_handle{0};
};

#endif
