#include "network/CurlLock.h"

namespace Curl {

Lock::Lock() : m_share(nullptr) {
    for (ZIDAD_Mutex& m : m_mutexes) m = nullptr;
}

bool Lock::initialise(void* shareHandle) {
    if (shareHandle == nullptr || m_share != nullptr) return false;
    for (ZIDAD_Mutex& m : m_mutexes) {
        m = ZIDAD_MutexCreate();
        if (m == nullptr) {
            destroy();
            return false;
        }
    }
    m_share = static_cast<CURLSH*>(shareHandle);
    if (curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, lock_function) != CURLSHE_OK ||
        curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, unlock_function) != CURLSHE_OK ||
        curl_share_setopt(m_share, CURLSHOPT_USERDATA, this) != CURLSHE_OK) {
        destroy();
        return false;
    }
    return true;
}

void Lock::destroy() {
    if (m_share != nullptr) {
        curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, static_cast<curl_lock_function>(nullptr));
        curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, static_cast<curl_unlock_function>(nullptr));
        curl_share_setopt(m_share, CURLSHOPT_USERDATA, static_cast<void*>(nullptr));
        m_share = nullptr;
    }
    for (ZIDAD_Mutex& m : m_mutexes) {
        if (m != nullptr) ZIDAD_MutexDestroy(m);
        m = nullptr;
    }
}

bool Lock::lock(CURL*, curl_lock_data data, curl_lock_access) {
    if (static_cast<int>(data) < 0 || static_cast<int>(data) >= KINDS || m_mutexes[data] == nullptr) return false;
    ZIDAD_MutexLock(m_mutexes[data]);
    return true;
}

bool Lock::unlock(CURL*, curl_lock_data data) {
    if (static_cast<int>(data) < 0 || static_cast<int>(data) >= KINDS || m_mutexes[data] == nullptr) return false;
    ZIDAD_MutexUnlock(m_mutexes[data]);
    return true;
}

void Lock::lock_function(CURL* handle, curl_lock_data data, curl_lock_access access, void* userData) {
    if (userData != nullptr) static_cast<Lock*>(userData)->lock(handle, data, access);
}

void Lock::unlock_function(CURL* handle, curl_lock_data data, void* userData) {
    if (userData != nullptr) static_cast<Lock*>(userData)->unlock(handle, data);
}

}  // namespace Curl
