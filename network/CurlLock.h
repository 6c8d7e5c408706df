// Curl::Lock: the locks a libcurl share handle takes around its shared data, one exclusive mutex
// for each of libcurl's six lock-data kinds (none, share, cookie, DNS, TLS session, connection).
#ifndef NETWORK_CURLLOCK_H
#define NETWORK_CURLLOCK_H

#include "utilities/os/zidad_os.h"

#include <curl/curl.h>

namespace Curl {

class Lock {
public:
    enum { KINDS = 6 };
    Lock();
    ~Lock() { destroy(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    // Makes the mutexes and installs the lock functions on the share; false for a null handle,
    // when already initialised or when a step fails (everything undone).
    bool initialise(void* shareHandle);
    void destroy();
    bool lock(CURL* handle, curl_lock_data data, curl_lock_access access);
    bool unlock(CURL* handle, curl_lock_data data);

    static void lock_function(CURL* handle, curl_lock_data data, curl_lock_access access, void* userData);
    static void unlock_function(CURL* handle, curl_lock_data data, void* userData);

private:
    CURLSH* m_share;
    ZIDAD_Mutex m_mutexes[KINDS];
};

}  // namespace Curl

#endif
