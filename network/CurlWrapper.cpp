#include "network/CurlWrapper.h"

#include <curl/curl.h>

namespace Curl {

Wrapper Wrapper::m_instance;

bool Wrapper::initialise() {
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_initialised) m_initialised = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;
    return m_initialised;
}

void Wrapper::destroy() {
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_initialised) return;
    curl_global_cleanup();
    m_initialised = false;
}

bool Wrapper::initialised() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_initialised;
}

}  // namespace Curl
