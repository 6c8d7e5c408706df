// OpenRequestList: the open requests of a client interface (files or streams), owned, at most
// kMaxRequests at once, each of which pins the module of its object. Its mutex guards the list
// and the count of opens under way; requests are started and deleted outside it, as both reach
// the engine's main mutex.
#ifndef SLX_DSMCC_OPENREQUESTLIST_H
#define SLX_DSMCC_OPENREQUESTLIST_H

#include "utilities/QuoltString.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace dsmcc {

template <class Request>
class OpenRequestList {
public:
    enum { kMaxRequests = 256 };

    ~OpenRequestList() { closeAll(); }

    // A new request (make) started (start answers the engine's result, 0 when started) and kept;
    // null, traced, when kMaxRequests are open already, or when it cannot be made or started.
    template <class Make, class Start>
    Request* open(const quolt::String& path, const QuoltTracer& tracer, Make make, Start start) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_requests.size() + m_starting >= kMaxRequests) {
                trace_output(&tracer, 2, 1, 0,
                             trace_string("%u requests open: %s refused\n", unsigned(kMaxRequests), path.charArray()));
                return nullptr;
            }
            ++m_starting;
        }
        Request* request = make();
        if (request && start(*request) != 0) {
            delete request;
            request = nullptr;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_starting;
        if (request) m_requests.push_back(request);
        return request;
    }
    // Deletes an open request; false for one that is not open.
    bool close(const void* request) {
        Request* found = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = std::find(m_requests.begin(), m_requests.end(), request);
            if (it == m_requests.end()) return false;
            found = *it;
            m_requests.erase(it);
        }
        delete found;
        return true;
    }
    void closeAll() {
        std::vector<Request*> requests;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            requests.swap(m_requests);
        }
        for (Request* request : requests) delete request;
    }
    unsigned count() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return unsigned(m_requests.size());
    }

private:
    std::mutex m_mutex;
    std::vector<Request*> m_requests;
    unsigned m_starting = 0;
};

}  // namespace dsmcc

#endif
