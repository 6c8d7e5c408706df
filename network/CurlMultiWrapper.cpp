#include "network/CurlMultiWrapper.h"

#include "network/CurlEasyWrapper.h"
#include "network/CurlShare.h"
#include "network/CurlStatusMapper.h"
#include "utilities/os/zidad_os.h"

#include <cstdint>
#include <new>
#include <sys/select.h>

namespace Curl {

// ---- Multi ----

bool Multi::initialise() {
    if (m_handle != nullptr) return false;
    m_handle = curl_multi_init();
    return m_handle != nullptr;
}

void Multi::destroy() {
    if (m_handle != nullptr) curl_multi_cleanup(m_handle);
    m_handle = nullptr;
    m_count = 0;
}

CURLMcode Multi::add(void* easyHandle) {
    if (m_handle == nullptr) return CURLM_BAD_HANDLE;
    CURLMcode code = curl_multi_add_handle(m_handle, static_cast<CURL*>(easyHandle));
    if (code == CURLM_OK) ++m_count;
    return code;
}

CURLMcode Multi::remove(void* easyHandle) {
    if (m_handle == nullptr) return CURLM_BAD_HANDLE;
    CURLMcode code = curl_multi_remove_handle(m_handle, static_cast<CURL*>(easyHandle));
    if (code == CURLM_OK && m_count > 0) --m_count;
    return code;
}

CURLMcode Multi::perform(int& running) {
    running = 0;
    if (m_handle == nullptr) return CURLM_BAD_HANDLE;
    return curl_multi_perform(m_handle, &running);
}

bool Multi::waitForData(long timeoutMs) {
    if (m_handle == nullptr) return false;
    long libraryMs = -1;
    if (curl_multi_timeout(m_handle, &libraryMs) != CURLM_OK || libraryMs == -1) libraryMs = 1000;
    long waitMs = timeoutMs >= 0 && timeoutMs < libraryMs ? timeoutMs : libraryMs;
    fd_set readSet;
    fd_set writeSet;
    fd_set errorSet;
    FD_ZERO(&readSet);
    FD_ZERO(&writeSet);
    FD_ZERO(&errorSet);
    int largest = -1;
    if (curl_multi_fdset(m_handle, &readSet, &writeSet, &errorSet, &largest) != CURLM_OK) {
        ZIDAD_Sleep(100);
        return true;
    }
    if (largest < 0) {
        ZIDAD_Sleep(1);
        return false;
    }
    timeval wait;
    wait.tv_sec = waitMs / 1000;
    wait.tv_usec = (waitMs % 1000) * 1000;
    int ready = select(largest + 1, &readSet, &writeSet, &errorSet, &wait);
    return ready != 0;
}

bool Multi::pollForData(long timeoutMs) {
    if (m_handle == nullptr) return false;
    int ready = 0;
    int waitMs = timeoutMs < 0 ? 1000 : static_cast<int>(timeoutMs);
    if (curl_multi_poll(m_handle, nullptr, 0, waitMs, &ready) != CURLM_OK) {
        ZIDAD_Sleep(100);
        return true;
    }
    return ready > 0;
}

void Multi::wakeup() {
    if (m_handle != nullptr) curl_multi_wakeup(m_handle);
}

CURLMsg* Multi::completed() {
    if (m_handle == nullptr) return nullptr;
    int left = 0;
    return curl_multi_info_read(m_handle, &left);
}

// ---- MultiRequest ----

MultiRequest::~MultiRequest() {
    m_client = nullptr;
    if (m_ownsTransfer && m_transfer != nullptr) {
        m_transfer->destroy();
        delete m_transfer;
    }
    m_transfer = nullptr;
}

bool MultiRequest::complete(Status status) {
    if (m_client != nullptr) m_client->requestCompleted(m_transfer, status);
    m_complete = true;
    return true;
}

// ---- MultiRequestCollection ----

MultiRequestCollection::MultiRequestCollection(unsigned int reserve) { m_slots.reserve(reserve); }

unsigned int MultiRequestCollection::add(MultiRequest* request) {
    if (request == nullptr || !request->isValid()) return 0;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i] == nullptr) {
            m_slots[i] = request;
            ++m_count;
            return static_cast<unsigned int>(i + 1);
        }
    }
    m_slots.push_back(request);
    ++m_count;
    return static_cast<unsigned int>(m_slots.size());
}

MultiRequest* MultiRequestCollection::get(unsigned int id) const {
    if (id == 0 || id > m_slots.size()) return nullptr;
    return m_slots[id - 1];
}

MultiRequest* MultiRequestCollection::remove(unsigned int id) {
    MultiRequest* request = get(id);
    if (request == nullptr) return nullptr;
    m_slots[id - 1] = nullptr;
    --m_count;
    return request;
}

bool MultiRequestCollection::destroy(unsigned int id) {
    MultiRequest* request = remove(id);
    delete request;
    return request != nullptr;
}

void MultiRequestCollection::destroyAll() {
    for (MultiRequest*& request : m_slots) {
        delete request;
        request = nullptr;
    }
    m_slots.clear();
    m_count = 0;
}

// ---- MultiWrapper ----

class MultiWrapper::Impl {
public:
    Multi multi;
    Share* share = nullptr;
};

MultiWrapper::MultiWrapper() : m_impl(nullptr), m_requests(nullptr) {}

MultiWrapper::~MultiWrapper() { destroy(); }

bool MultiWrapper::initialise(Share* share) {
    if (m_impl == nullptr) m_impl = new (std::nothrow) Impl;
    if (m_requests == nullptr) m_requests = new (std::nothrow) MultiRequestCollection(0);
    bool ok = m_impl != nullptr && m_requests != nullptr && m_impl->multi.initialise() && share != nullptr;
    if (ok) {
        m_impl->share = share;
        ok = m_mutex.initialise();
    }
    if (!ok) destroy();
    return ok;
}

unsigned int MultiWrapper::add(AnyMultiClient& client, EasyWrapper* transfer, bool ownsTransfer) {
    if (transfer == nullptr) return 0;
    if (transfer->easyHandle() == nullptr) {
        if (ownsTransfer) delete transfer;
        return 0;
    }
    MultiRequest* request = new (std::nothrow) MultiRequest(&client, transfer, ownsTransfer);
    if (request == nullptr) return 0;
    return add(request);
}

unsigned int MultiWrapper::add(MultiRequest* request) {
    if (m_impl == nullptr || m_requests == nullptr || request->easy() == nullptr) {
        delete request;
        return 0;
    }
    ZidadMutexLock hold(m_mutex);
    unsigned int id = m_requests->add(request);
    if (id == 0) {
        delete request;
        return 0;
    }
    EasyWrapper* transfer = request->easy();
    transfer->setPrivateData(reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
    bool added = m_impl->multi.add(transfer->easyHandle()) == CURLM_OK;
    if (added && m_impl->share->add(transfer) == STATUS_OK) return id;
    if (added) m_impl->multi.remove(transfer->easyHandle());
    transfer->setPrivateData(nullptr);
    m_requests->destroy(id);
    return 0;
}

MultiRequest* MultiWrapper::remove(unsigned int id) {
    if (m_impl == nullptr || m_requests == nullptr) return nullptr;
    MultiRequest* request = m_requests->remove(id);
    if (request != nullptr && request->isValid()) {
        m_impl->multi.remove(request->easy()->easyHandle());
        m_impl->share->remove(request->easy());
    }
    return request;
}

Status MultiWrapper::perform(int& running) {
    running = 0;
    if (m_impl == nullptr || m_requests == nullptr) return STATUS_FAILED;
    ZidadMutexLock hold(m_mutex);
    CURLMcode code = m_impl->multi.perform(running);
    if (code == CURLM_OK) collectCompleted(running);
    return StatusMapper::map(code);
}

void MultiWrapper::collectCompleted(int& running) {
    while (CURLMsg* message = m_impl->multi.completed()) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* handle = message->easy_handle;
        CURLcode result = message->data.result;
        unsigned int id = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(EasyWrapper::getPrivateData(handle)));
        MultiRequest* request = m_requests->get(id);
        if (request == nullptr || request->easy() == nullptr || request->isComplete()) continue;
        EasyWrapper* transfer = request->easy();
        if (result == CURLE_OK && transfer->checkRedirect() && transfer->prepareRedirect(nullptr, true) &&
            m_impl->multi.remove(handle) == CURLM_OK && m_impl->multi.add(handle) == CURLM_OK) {
            ++running;
            continue;
        }
        request->complete(StatusMapper::map(result));
    }
}

bool MultiWrapper::waitForData(long timeoutMs) {
    if (m_impl == nullptr) return false;
    return m_impl->multi.waitForData(timeoutMs);
}

bool MultiWrapper::pollForData(long timeoutMs) {
    if (m_impl == nullptr) return false;
    return m_impl->multi.pollForData(timeoutMs);
}

void MultiWrapper::wakeup() {
    if (m_impl != nullptr) m_impl->multi.wakeup();
}

void MultiWrapper::destroy() {
    if (m_requests != nullptr) {
        // The transfers leave the multi handle and the share before they (or the handle) go.
        for (unsigned int id = 1; m_impl != nullptr && m_requests->size() > 0; ++id) {
            MultiRequest* request = remove(id);
            delete request;
        }
        delete m_requests;
        m_requests = nullptr;
    }
    if (m_impl != nullptr) {
        m_impl->multi.destroy();
        delete m_impl;
        m_impl = nullptr;
    }
    m_mutex.terminate();
}

}  // namespace Curl
