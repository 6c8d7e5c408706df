// Curl::MultiWrapper: a set of concurrent transfers (Curl::EasyWrapper objects) driven by one
// thread through a libcurl multi handle, all of them using one share's cookie store and DNS
// cache. The driving thread alternates perform and waitForData; each client hears the result of
// its transfer once, on that thread, after the final answer (redirects the transfer's permission
// allows are followed inside perform without a word to the client).
//
// Threads: add and perform take the set's mutex, so other threads may add transfers while the
// driver runs; remove, waitForData, pollForData and destroy are for the driving thread (or once it
// stopped); wakeup is for any thread.
#ifndef NETWORK_CURLMULTIWRAPPER_H
#define NETWORK_CURLMULTIWRAPPER_H

#include "network/CurlStatus.h"
#include "utilities/ZidadMutex.h"

#include <curl/curl.h>
#include <vector>

namespace Curl {

class EasyWrapper;
class Share;

class AnyMultiClient {
public:
    virtual void requestCompleted(EasyWrapper* transfer, Status status) = 0;
    virtual ~AnyMultiClient() {}
};

// The libcurl multi handle and the number of transfers added to it.
class Multi {
public:
    Multi() = default;
    ~Multi() { destroy(); }
    Multi(const Multi&) = delete;
    Multi& operator=(const Multi&) = delete;

    bool initialise();
    void destroy();
    CURLMcode add(void* easyHandle);
    CURLMcode remove(void* easyHandle);
    CURLMcode perform(int& running);
    // Waits for socket activity at most timeoutMs (libcurl's own time-out when that is shorter or
    // the argument negative; 1000 ms when libcurl names none). True on activity.
    bool waitForData(long timeoutMs);
    // As waitForData, but wakeup (from any thread) ends the wait at once; with no socket to
    // watch it waits the time-out too.
    bool pollForData(long timeoutMs);
    void wakeup();
    // The next message of libcurl, or null.
    CURLMsg* completed();
    unsigned count() const { return m_count; }

private:
    CURLM* m_handle = nullptr;
    unsigned m_count = 0;
};

class MultiRequest {
public:
    MultiRequest() : m_client(nullptr), m_transfer(nullptr), m_ownsTransfer(false), m_complete(false) {}
    MultiRequest(AnyMultiClient* client, EasyWrapper* transfer, bool ownsTransfer)
        : m_client(client), m_transfer(transfer), m_ownsTransfer(ownsTransfer), m_complete(false) {}
    // Deletes an owned transfer.
    ~MultiRequest();
    MultiRequest(const MultiRequest&) = delete;
    MultiRequest& operator=(const MultiRequest&) = delete;

    AnyMultiClient* client() const { return m_client; }
    EasyWrapper* easy() const { return m_transfer; }
    bool isValid() const { return m_client != nullptr && m_transfer != nullptr; }
    bool isComplete() const { return m_complete; }
    // Tells the client and marks the request complete.
    bool complete(Status status);

private:
    AnyMultiClient* m_client;
    EasyWrapper* m_transfer;
    bool m_ownsTransfer;
    bool m_complete;
};

// Requests by id, the slot index plus 1; a removed request frees its slot for the next add.
class MultiRequestCollection {
public:
    explicit MultiRequestCollection(unsigned int reserve);
    ~MultiRequestCollection() { destroyAll(); }
    MultiRequestCollection(const MultiRequestCollection&) = delete;
    MultiRequestCollection& operator=(const MultiRequestCollection&) = delete;

    // The request's id; 0 (nothing stored) for a null or invalid request.
    unsigned int add(MultiRequest* request);
    MultiRequest* get(unsigned int id) const;
    MultiRequest* remove(unsigned int id);
    bool destroy(unsigned int id);
    void destroyAll();
    unsigned int size() const { return m_count; }

private:
    std::vector<MultiRequest*> m_slots;
    unsigned int m_count = 0;
};

class MultiWrapper {
public:
    MultiWrapper();
    ~MultiWrapper();
    MultiWrapper(const MultiWrapper&) = delete;
    MultiWrapper& operator=(const MultiWrapper&) = delete;

    // False (and the set torn down) for a null share, when a multi handle exists already or when
    // a step fails.
    bool initialise(Share* share);
    // Starts a prepared transfer; its id, or 0 when it could not be added (an owned transfer is
    // then deleted).
    unsigned int add(AnyMultiClient& client, EasyWrapper* transfer, bool ownsTransfer);
    // The request, the caller's to delete; its transfer taken out of the set and the share.
    MultiRequest* remove(unsigned int id);
    // One step of all transfers; running receives how many still run.
    Status perform(int& running);
    bool waitForData(long timeoutMs);
    bool pollForData(long timeoutMs);
    // Ends a pollForData of the driving thread at once; safe from any thread while the set exists.
    void wakeup();
    void destroy();

    class Impl;

private:
    unsigned int add(MultiRequest* request);
    void collectCompleted(int& running);

    Impl* m_impl;
    MultiRequestCollection* m_requests;
    ZidadMutex m_mutex;
};

}  // namespace Curl

#endif
