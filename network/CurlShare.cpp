#include "network/CurlShare.h"

#include "network/CurlEasyWrapper.h"
#include "network/CurlLock.h"
#include "network/CurlStatusMapper.h"

#include <curl/curl.h>
#include <new>

namespace Curl {

class Share::Impl {
public:
    Lock lock;
    CURLSH* handle = nullptr;
    int attached = 0;
};

Share::Share() : m_impl(nullptr) {}

bool Share::initialise() {
    if (m_impl == nullptr) m_impl = new (std::nothrow) Impl;
    if (m_impl == nullptr) return false;
    bool ok = m_impl->handle == nullptr;
    if (ok) {
        m_impl->handle = curl_share_init();
        ok = m_impl->handle != nullptr && m_impl->lock.initialise(m_impl->handle) &&
             curl_share_setopt(m_impl->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) == CURLSHE_OK &&
             curl_share_setopt(m_impl->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) == CURLSHE_OK;
    }
    if (!ok) destroy();
    return ok;
}

Status Share::add(EasyWrapper* transfer) {
    if (m_impl == nullptr || m_impl->handle == nullptr || transfer == nullptr || transfer->easyHandle() == nullptr) {
        return STATUS_FAILED;
    }
    CURL* handle = static_cast<CURL*>(transfer->easyHandle());
    CURLcode code = curl_easy_setopt(handle, CURLOPT_SHARE, m_impl->handle);
    // The share's store takes the answers' cookies only with the transfer's cookie engine on;
    // the empty name reads no file.
    if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");
    if (code == CURLE_OK) ++m_impl->attached;
    return StatusMapper::map(code);
}

Status Share::remove(EasyWrapper* transfer) {
    if (m_impl == nullptr || transfer == nullptr || transfer->easyHandle() == nullptr) return STATUS_FAILED;
    CURLcode code = curl_easy_setopt(static_cast<CURL*>(transfer->easyHandle()), CURLOPT_SHARE, static_cast<CURLSH*>(nullptr));
    if (code == CURLE_OK) --m_impl->attached;
    return StatusMapper::map(code);
}

void Share::destroy() {
    if (m_impl == nullptr) return;
    m_impl->lock.destroy();
    if (m_impl->handle != nullptr) curl_share_cleanup(m_impl->handle);
    delete m_impl;
    m_impl = nullptr;
}

int Share::attached() const { return m_impl != nullptr ? m_impl->attached : 0; }

}  // namespace Curl
