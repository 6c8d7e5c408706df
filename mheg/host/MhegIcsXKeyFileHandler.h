// MhegIcsXKeyFileHandler: fetches the key file an "X-KeyLocation: " header names, through the
// stream source, and parses it into the key store; the outcome goes to its response handler
// (the stream player): keyFileData(whether usable keys came) or keyFileError(source status).
//
// The key file's URL comes from the stream's server: its fetch passes the interaction channel's
// access rules like the stream's own. The file is kept only when its length is announced and at
// most kMaxKeyFileSize bytes; a longer one is not fetched further and gives no keys.
//
// Threads: sourceContentLength runs on the source's thread (the source lock held) and only notes
// the length and queues work; every status is handled on the command thread. The handler's lock
// guards its request, state and buffer; it closes its request through the source with that lock
// held, and never takes it inside a source call-back, so the two locks are never taken in
// opposite orders. Reports to the response handler are made after the lock is released.
#ifndef MHEG_HOST_MHEGICSXKEYFILEHANDLER_H
#define MHEG_HOST_MHEGICSXKEYFILEHANDLER_H

#include "mheg/host/AnyMhegIcsSource.h"
#include "mheg/host/MhegIcsCommandPoster.h"
#include "utilities/ZidadMutex.h"

#include <atomic>
#include <string>

class MhegIcsXKeys;
class MhegIcsXKeysParser;

class AnyMhegIcsXkeyFileResponseHandler {
public:
    virtual void keyFileData(bool keysFound) = 0;
    virtual void keyFileError(int status) = 0;
    virtual ~AnyMhegIcsXkeyFileResponseHandler() {}
};

// The key file's bytes: one allocation of the announced size (plus a terminating zero).
class MhegIcsXKeysBuffer {
public:
    bool initialise(unsigned size);
    // Always n: bytes that do not fit in what is left are dropped, and the buffer is then marked
    // overrun (the file is longer than its server said: what was kept is not the file).
    unsigned write(const void* bytes, unsigned n);
    bool isEmpty() const { return m_written == 0; }
    bool isOverrun() const { return m_overrun; }
    bool isAllocated() const { return !m_data.empty(); }
    const char* read() const { return m_data.empty() ? "" : m_data.data(); }
    void clear();
    unsigned maxSize() const { return m_size; }

private:
    std::string m_data;
    unsigned m_written = 0;
    unsigned m_size = 0;
    bool m_overrun = false;
};

class MhegIcsXKeyFileHandler : public AnyMhegIcsSourceClient {
public:
    enum XKeyLocReadState { Stopped = 0, Started = 1, Reading = 2 };
    // The largest key file kept. A key file holds a few lines of key text.
    enum : unsigned { kMaxKeyFileSize = 64 * 1024 };

    MhegIcsXKeyFileHandler(MhegIcsCommandPoster& poster, AnyMhegIcsSource& source, MhegIcsXKeysParser& parser, MhegIcsXKeys& keys,
                           AnyMhegIcsXkeyFileResponseHandler& handler);
    ~MhegIcsXKeyFileHandler() override { destroy(); }

    bool initialise() { return m_lock.initialise(); }
    void destroy();
    bool start(const std::string& url, unsigned long long startByte, unsigned long long endByte, int priority);
    // Whether a fetch was open.
    bool stop();

    void sourceStatus(unsigned requestId, Status status) override;
    void sourceContentLength(unsigned requestId, unsigned long long length) override;

    static const char* toString(int state);
    XKeyLocReadState readState() const;

    // Run by the handler's commands on the command thread.
    void handleStatus(unsigned requestId, int status);
    void handleTooLong(unsigned requestId);

private:
    class Writer : public AnyNotifyingDataSink {
    public:
        explicit Writer(MhegIcsXKeyFileHandler& owner) : m_owner(owner) {}
        void writeStart(unsigned, bool) override {}
        unsigned write(const void* bytes, unsigned n) override;
        void registerClient(quolt::AnyBufferStatusClient&) override {}
        void unregisterClient(quolt::AnyBufferStatusClient&) override {}

    private:
        MhegIcsXKeyFileHandler& m_owner;
    };

    bool stopLocked();

    MhegIcsCommandPoster& m_poster;
    AnyMhegIcsSource& m_source;
    MhegIcsXKeysParser& m_parser;
    MhegIcsXKeys& m_keys;
    AnyMhegIcsXkeyFileResponseHandler& m_handler;
    mutable ZidadMutex m_lock;
    Writer m_writer{*this};
    // Filled on the source's thread, which the handler's lock is never taken on.
    ZidadMutex m_bufferLock;
    MhegIcsXKeysBuffer m_buffer;
    unsigned m_bufferRequest = ~0u;
    AnyMhegIcsSourceRequest* m_request = nullptr;
    unsigned m_requestId = ~0u;  // these two under the buffer's lock
    bool m_opening = false;
    XKeyLocReadState m_state = Stopped;
    int m_priority = 0;
};

#endif
