// Curl::Wrapper: the one owner of libcurl's global initialisation. Users (the DLNA stack, the
// interaction channel) initialise it before their first transfer; it is released at program exit
// at the latest.
#ifndef NETWORK_CURLWRAPPER_H
#define NETWORK_CURLWRAPPER_H

#include <mutex>

namespace Curl {

class Wrapper {
public:
    static Wrapper& instance() { return m_instance; }
    // curl_global_init once; whether libcurl is initialised.
    bool initialise();
    void destroy();
    bool initialised() const;
    ~Wrapper() { destroy(); }

private:
    Wrapper() = default;
    static Wrapper m_instance;
    mutable std::mutex m_lock;
    bool m_initialised = false;
};

}  // namespace Curl

#endif
