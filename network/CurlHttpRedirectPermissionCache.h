// Curl::HttpRedirectPermissionCache: one redirect decision per answer, so that the permission
// object is asked once however many header lines and body chunks the answer has.
#ifndef NETWORK_CURLHTTPREDIRECTPERMISSIONCACHE_H
#define NETWORK_CURLHTTPREDIRECTPERMISSIONCACHE_H

#include "network/CurlAnyHttpRedirectPermission.h"

namespace Curl {

class HttpRedirectPermissionCache {
public:
    // Keeps another permission object (forgetting the decision); the same object changes
    // nothing. Returns the object kept before.
    AnyHttpRedirectPermission* set(AnyHttpRedirectPermission* permission) {
        AnyHttpRedirectPermission* before = m_permission;
        if (permission != m_permission) {
            m_permission = permission;
            clear();
        }
        return before;
    }
    void clear() {
        m_asked = false;
        m_answer = false;
    }
    // The permission's answer for this answer, asked the first time only; false without one.
    bool allow(unsigned int redirectCount, long responseCode) {
        if (!m_asked) {
            m_asked = true;
            m_answer = m_permission != nullptr && m_permission->allowRedirection(redirectCount, responseCode);
        }
        return m_answer;
    }

private:
    AnyHttpRedirectPermission* m_permission = nullptr;
    bool m_asked = false;
    bool m_answer = false;
};

}  // namespace Curl

#endif
