// Curl::Share: a libcurl share handle through which the transfers attached to it use one cookie
// store and one DNS cache, under the locks of Curl::Lock. It must outlive every transfer attached
// to it.
#ifndef NETWORK_CURLSHARE_H
#define NETWORK_CURLSHARE_H

#include "network/CurlStatus.h"

namespace Curl {

class EasyWrapper;

class Share {
public:
    Share();
    ~Share() { destroy(); }
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;

    // Makes the handle and shares DNS and cookies; false (everything released) when a handle
    // exists already or a step fails.
    bool initialise();
    // Attaches or detaches a transfer; 6 while the share is not initialised.
    Status add(EasyWrapper* transfer);
    Status remove(EasyWrapper* transfer);
    void destroy();
    int attached() const;

    class Impl;

private:
    Impl* m_impl;
};

}  // namespace Curl

#endif
